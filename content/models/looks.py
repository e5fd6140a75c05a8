#!/usr/bin/env python3
"""Writes the game's look as engine JSON templates: the heroes on their shared rig and clips, the ability
effects, impacts and aim markers, the arena tiles and furniture, and the art gallery scene.

The JSON files beside this script are its output; change the looks in the `look` package beside it and run it
again:
    python3 content/models/looks.py
"""
import sys

sys.dont_write_bytecode = True  # Keeps compiled caches out of the content tree.

from look.ability_animations import HERO_ABILITIES, ability_animations
from look.aims import AIMS, aim_for, aim_looks
from look.arenas import FURNITURE_NAMES, THEMES, furniture, map_tiles
from look.demos import demo_controller, demo_template
from look.effects import EFFECT_CONTROLLERS, IMPACT_COLOURS, ability_effects, impact
from look.hero_animation import hero_controller, showcase_controller
from look.heroes import heroes
from look.layers import LAYERS, with_layer
from look.render_settings import render_settings
from look.scenes import arena_scene, card_scene, gallery_scene, pose_scene
from look.shapes import rgb, write
from look.status import status_effects


def main():
    hero_models = heroes()
    for name, template in hero_models.items():
        write(f"models/heroes/{name}.json", {"name": template["name"], "layer": LAYERS["Hero"],
                                             **{k: v for k, v in template.items() if k != "name"}})
    write("models/animations/hero.json", hero_controller())
    write("models/render_settings.json", render_settings())
    for name in hero_models:
        write(f"models/ability_animations/{name}.json", ability_animations(name))
    write("models/animations/hero_showcase.json", showcase_controller())
    for name, controller in EFFECT_CONTROLLERS.items():
        write(f"models/animations/effects/{name}.json", controller)
    fx = ability_effects()
    assert sorted(fx) == sorted(IMPACT_COLOURS) == sorted(AIMS), "every ability has an effect, impact and aim"
    for name, template in fx.items():
        write(f"effects/{name}.json", with_layer(name, template))
        main_colour, second = IMPACT_COLOURS[name]
        write(f"effects/{name}_impact.json", impact(f"{name}_impact", rgb(main_colour), rgb(second)))
        look, reach = AIMS[name]
        write(f"effects/{name}_aim.json", aim_for(name, look, reach, rgb(main_colour)))
    for theme, palette in THEMES.items():
        for name, template in map_tiles(theme, palette).items():
            write(f"models/{theme}/{name}.json", template)
    for name, template in furniture().items():
        write("effects/crate.json" if name == "crate" else f"models/furniture/{FURNITURE_NAMES[name]}.json",
              template)
    for name, template in status_effects().items():
        assert name not in fx, name
        write(f"effects/{name}.json", with_layer(name, template))
    for look, template in aim_looks().items():
        write(f"effects/aim/{look}.json", template)
    write("scenes/art_gallery.json", gallery_scene(list(hero_models)))
    write("scenes/hero_card.json", card_scene())
    write("scenes/hero_pose.json", pose_scene())
    for hero, abilities in HERO_ABILITIES.items():
        for slot, ability in enumerate(abilities):
            write(f"models/animations/demos/{ability}.json", demo_controller(ability, slot))
            write(f"models/demos/{ability}.json", demo_template(ability, hero, slot))
    for theme in THEMES:
        write(f"scenes/art_arena_{theme}.json", arena_scene(theme, list(hero_models)))


if __name__ == "__main__":
    main()
