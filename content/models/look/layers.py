"""The draw layers the views sit on, so a camera can pick heroes, projectiles, shields or areas."""


# As the simulation's layers name them (Default, Hero, Projectile, Shield, Area, Ring): the bake gives each
# view's layer to the objects whose content names no layer of their own.
LAYERS = {"Hero": 1, "Projectile": 2, "Shield": 3, "Area": 4, "Ring": 5}
VIEW_LAYERS = {
    "Projectile": ["bank_shot", "bedrock_blast", "burr_burst", "burr_pot", "crosscut", "drawn_needle", "flask_splash",
                   "gaff", "gnat", "homing_club", "lantern_toss", "leech_ladle", "lobbed_flask", "millstone",
                   "mooring_line", "moth_pull", "nettle_dart", "oar_sweep", "quiet_knife", "spade_shove"],
    "Shield": ["answering_guard", "gnat_box", "plate_spin", "shutter"],
    "Area": ["bedrock_slam", "bomb", "clean_vapour", "pickup_haste", "pickup_mend", "pickup_might", "powerup",
             "tar_patch"],
    "Ring": ["death_circle"],
}


def with_layer(name, template):
    for layer, names in VIEW_LAYERS.items():
        if name in names:
            return {"name": template["name"], "layer": LAYERS[layer], **{k: v for k, v in template.items()
                                                                         if k != "name"}}
    return template
