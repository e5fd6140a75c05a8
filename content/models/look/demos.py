"""Ability demo clips: a small looping scene, far below the arena, that its own camera draws into a texture. One
clip on the demo's root drives the hero's rig, the effect's flight and the target's flinch, so they stay in step."""
from look.shapes import box, node, part, renderer, rgb
from look.hero_animation import hero_clips
from look.effects import shadow, solid


DEMO_LENGTH = 2.2
DEMO_CAST = 0.45
LOBBED = {"lantern_toss", "burr_pot", "lobbed_flask"}


def shift(keys, offset):
    return [(t + offset, v) for t, v in keys]


def demo_controller(ability, slot):
    clips = {c["name"]: c for c in hero_clips()}
    idle = {(curve["path"], curve["property"]): curve["keys"][0]["value"] for curve in clips["Idle"]["curves"]}
    move = clips[f"Ability{slot}"]
    curves = {}
    for curve in move["curves"]:
        key = (curve["path"], curve["property"])
        keys = [(k["time"], k["value"]) for k in curve["keys"]]
        start = idle[key]
        curves[("Stage/Hero/" + key[0], key[1])] = ([(0, start), (DEMO_CAST, start)] + shift(keys, DEMO_CAST) +
                                                   [(DEMO_CAST + move["length"] + 0.15, start), (DEMO_LENGTH, start)])
    cast = DEMO_CAST + (move["events"][0]["time"] if move["events"] else 0.1)
    end = DEMO_CAST + move["length"]
    hit = cast + (0.45 if slot == 1 else 0.06)
    if slot == 0:
        curves[("Stage/Hero", "position.z")] = [(0, 0), (cast, 0), (end, 2.4), (DEMO_LENGTH - 0.3, 2.4),
                                                (DEMO_LENGTH - 0.29, 0), (DEMO_LENGTH, 0)]
        curves[("Stage/Hero/Effect", "active")] = [(0, 0), (cast - 0.01, 0), (cast, 1), (end + 0.3, 1),
                                                   (end + 0.31, 0)]
    elif slot == 1:
        curves[("Stage/Effect", "position.z")] = [(0, 0.8), (cast, 0.8), (hit, 4.3)]
        if ability in LOBBED:
            curves[("Stage/Effect", "position.y")] = [(0, 0), (cast, 0), ((cast + hit) / 2, 1.6), (hit, 0)]
        curves[("Stage/Effect", "active")] = [(0, 0), (cast - 0.01, 0), (cast, 1), (hit, 1), (hit + 0.01, 0)]
    elif slot == 2:
        curves[("Stage/Effect", "active")] = [(0, 0), (cast - 0.01, 0), (cast, 1), (cast + 0.5, 1),
                                              (cast + 0.51, 0)]
    else:
        curves[("Stage/Hero/Effect", "active")] = [(0, 0), (cast - 0.01, 0), (cast, 1), (DEMO_LENGTH - 0.2, 1),
                                                   (DEMO_LENGTH - 0.19, 0)]
    if slot in (1, 2):
        curves[("Stage/Impact", "active")] = [(0, 0), (hit - 0.01, 0), (hit, 1), (hit + 0.6, 1), (hit + 0.61, 0)]
        curves[("Stage/Dummy", "rotation.x")] = [(0, 0), (hit, 0), (hit + 0.08, -18), (hit + 0.4, 0)]
    clip_curves = [{"path": path, "property": prop,
                    "keys": [{"time": round(t, 3), "value": round(v, 3)} for t, v in keys]}
                   for (path, prop), keys in curves.items()]
    return {"parameters": [],
            "layers": [{"name": "Base", "states": [{"name": "Play", "clip": "Play"}], "transitions": []}],
            "clips": [{"name": "Play", "length": DEMO_LENGTH, "loop": True, "curves": clip_curves, "events": []}]}


def dummy():
    return node("Dummy", [solid([part("Cylinder", (0.12, 0.9, 0.12), (0, 0.45, 0), "#8a6a48", segments=6),
                                 part("Capsule", (0.55, 0.9, 0.55), (0, 1.15, 0), "#e8d6a8", segments=10),
                                 part("Torus", (0.58, 0, 0), (0, 1.05, 0), "#c05050", rounding=0.04, segments=12),
                                 part("Cylinder", (0.7, 0.08, 0.7), (0, 0.04, 0), "#6a5038", segments=10)]),
                          shadow(0.4)])


def demo_template(ability, hero, slot):
    target = {1: 4.5, 2: 1.7}.get(slot, 3.6)
    hero_node = {"template": f"models/heroes/{hero}.json", "name": "Hero",
                 "overrides": {"": {"Animator": {"controller": ""}}}}
    effect_node = {"template": f"effects/{ability}.json", "name": "Effect", "active": False}
    stage = [node("Camera", [{"type": "SceneCamera", "fields": {
                 "fovY": 30, "clearColour": rgb("#bfe3f5"), "depth": -20, "textureWidth": 320, "textureHeight": 200,
                 "farPlane": 40}}], position=(7.8, 2.6, 2.2), rotation=(13, -90, 0)),
             node("Floor", [renderer([box((7, 0.3, 9), (0, -0.15, 2.2), "#a8cf8a", 0.1),
                                      box((7.2, 0.2, 9.2), (0, -0.32, 2.2), "#8a7a5a", 0.1)], outline=0.02)])]
    if slot in (0, 3):
        hero_node["children"] = [effect_node]
        stage.append(hero_node)
    else:
        stage.append(hero_node)
        effect_node["position"] = [0, 0, 0.8 if slot == 1 else 0]
        stage.append(effect_node)
    stage.append(dummy())
    stage[-1]["position"] = [0, 0, target]
    stage.append({"template": f"effects/{ability}_impact.json", "name": "Impact", "active": False,
                  "position": [0, 0.3, target - 0.2]})
    return node(f"demo_{ability}", [{"type": "Animator", "fields": {"controller": f"demos/{ability}"}}],
                [node("Stage", None, stage, position=(0, -1000, 0))])


# The layer of each view's root, as the simulation's layers name them (Default, Hero, Projectile, Shield, Area):
# the bake gives it to the objects whose content names no layer of their own.
