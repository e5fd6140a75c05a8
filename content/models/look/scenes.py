"""The art scenes: the gallery (every hero walking through its clips beside its effects), the sample arenas of
each theme, and the hero card."""
from look.shapes import ball, box, node, part, renderer, rgb
from look.arenas import MAP_TILE, THEMES, TILE_CHARACTERS
from look.ability_animations import HERO_ABILITIES


TEAM_COLOURS = [[0.2, 0.55, 1.0, 1], [1.0, 0.32, 0.28, 1]]


def gallery_scene(hero_names):
    """Each hero in front of a column of its four ability effects."""
    objects = [node("Camera", [{"type": "SceneCamera", "fields": {"fovY": 34, "clearColour": rgb("#9fd3ee")}}],
                    position=(0, 12.5, 13.6), rotation=(40, 180, 0)),
               node("Ground", [renderer([box((60, 0.5, 44), (0, -0.25, -8), "#a8cf8a", 0.2)], outline=0)])]
    spacing = 2.5
    for index, name in enumerate(hero_names):
        x = (index - (len(hero_names) - 1) / 2) * spacing
        objects.append(node(f"Pad {name}", [renderer([box((2.2, 0.12, 11.2), (0, 0.0, 0), "#bfe0a4", 0.05)],
                                                    outline=0)], position=(x, 0, -2.4)))
        objects.append({"template": f"models/heroes/{name}.json", "name": name.capitalize(),
                        "position": [round(x, 3), 0, 2.2], "rotation": [0, 28, 0],
                        "overrides": {"": {"Animator": {"controller": "hero_showcase"}},
                                      "Rig/Hips/team": {"MeshRenderer": {"properties": {
                                          "tint": TEAM_COLOURS[index % 2]}}}}})
        for row, ability in enumerate(HERO_ABILITIES[name]):
            objects.append({"template": f"effects/{ability}.json", "name": ability,
                            "position": [round(x, 3), 0, round(-0.4 - row * 2.5, 3)]})
    return {"objects": objects}


SAMPLE_ARENA = [
    "##################",
    "#P....\"\"......o..P#",
    "#.....\"\"..T..===..#",
    "#..o.......*......#",
    "#.....##..^...B...#",
    "#..E..#S...\"\"...W.#",
    "#.....##..........#",
    "#..B.......o...T..#",
    "#...\"\"...=====....#",
    "#P..\"\"........o..P#",
    "##################",
]


def arena_scene(theme, hero_names):
    """A small arena of the theme laid from the tile characters, with heroes and a few effects on it."""
    margin = 3
    rows = ["~" * (len(SAMPLE_ARENA[0]) + 2 * margin)] * margin + ["~" * margin + r + "~" * margin
                                                                   for r in SAMPLE_ARENA]
    rows += ["~" * (len(SAMPLE_ARENA[0]) + 2 * margin)] * margin
    depth, width = len(rows), len(rows[0])
    furniture_scale = {"furniture/bomb-site": 0.8, "furniture/spawn-pad": 1.3}
    tiles = []
    for row, line in enumerate(rows):
        for column, char in enumerate(line):
            x, z = (column - (width - 1) / 2) * MAP_TILE, ((depth - 1) / 2 - row) * MAP_TILE
            name = TILE_CHARACTERS.get(char, "floor")
            if name not in ("wall", "outside"):
                tiles.append({"template": f"models/{theme}/floor.json", "position": [x, 0, z]})
            if name == "floor":
                continue
            if name.startswith("furniture/"):
                size = furniture_scale.get(name, 1.6)
                tiles.append({"template": f"models/{name}.json", "position": [x, 0, z], "scale": [size, 1, size]})
            else:
                tiles.append({"template": f"models/{theme}/{name}.json", "position": [x, 0, z]})
    objects = [node("Camera", [{"type": "SceneCamera", "fields": {"fovY": 38, "clearColour": rgb(THEMES[theme]["sky"])}}],
                    position=(0, 25, -17.5), rotation=(54, 0, 0)),
               node("Scenery", None, tiles)]
    spots = [(-10, -4), (-5, 1), (1, -3), (7, 2), (12, -5), (-13, 5)]
    for index, (x, z) in enumerate(spots):
        name = hero_names[(index + len(theme)) % len(hero_names)]
        objects.append({"template": f"models/heroes/{name}.json", "name": f"{name} {index}",
                        "position": [x, 0, z], "rotation": [0, 150 + 40 * index, 0],
                        "overrides": {"": {"Animator": {"controller": "hero_showcase"}},
                                      "Rig/Hips/team": {"MeshRenderer": {"properties": {
                                          "tint": TEAM_COLOURS[index % 2]}}}}})
    for ability, (x, z) in zip(["drawn_needle", "bedrock_blast", "answering_guard", "clean_vapour", "gnat_box",
                                "revive_point", "bomb", "pickup_mend"],
                               [(-7.6, -2.4), (4, -6), (-5, 3), (10, 6), (-14, -7), (15, -1), (2, 5),
                                (-1, -7)]):
        objects.append({"template": f"effects/{ability}.json", "position": [x, 0, z]})
    objects.append({"template": "effects/death_circle.json", "position": [0, 0, 0], "scale": [16, 1, 16]})
    for aim_name, position, yaw in (("drawn_needle", (-10, 0, -4), 40), ("crosscut", (1, 0, -3), 200),
                                    ("bedrock_slam", (7, 0, 2), 0), ("lobbed_flask", (-5, 0, 1), 120)):
        objects.append({"template": f"effects/{aim_name}_aim.json", "position": list(position),
                        "rotation": [0, yaw, 0]})
    return {"objects": objects}


def card_scene():
    """The stage a hero card is captured on: the tool puts the hero under "Stage" and takes the picture."""
    return {"objects": [
        node("Camera", [{"type": "SceneCamera", "fields": {"fovY": 30, "clearColour": rgb("#ffe7b8")}},
                        {"type": "CreateCardSprite", "fields": {"manager": "Stage"}}],
             position=(0, 1.5, 5.0), rotation=(9, 180, 0)),
        node("Backdrop", [renderer([box((9, 6, 0.4), (0, 2.6, -2.2), "#ffcf7a", 0.2),
                                    ball(3.2, (-1.4, 2.6, -1.9), "#ffdc96", 14, (1, 1, 0.1)),
                                    ball(2.2, (1.6, 1.2, -1.9), "#ffc46a", 14, (1, 1, 0.1))], outline=0, rim=0)]),
        node("Podium", [renderer([part("Cylinder", (1.9, 0.2, 1.9), (0, -0.1, 0), "#8a5a9a", segments=24),
                                  part("Torus", (1.95, 0, 0), (0, 0.0, 0), "#ffd23f", rounding=0.05, segments=24)],
                                 outline=0.02)]),
        node("Stage", [{"type": "SchoolPhotoManager", "fields": {"spawnableHero": ""}}], rotation=(0, 24, 0))]}


def pose_scene():
    """The development stage that shows one hero model bare, in the menus' look, playing its clips: the game's
    `--pose HERO` opens it and names the hero."""
    return {"objects": [
        node("Camera", [{"type": "SceneCamera", "fields": {"fovY": 32, "clearColour": rgb("#cfe3f2")}}],
             position=(0, 1.6, 5.2), rotation=(10, 180, 0)),
        node("Floor", [renderer([part("Cylinder", (3.2, 0.1, 3.2), (0, -0.05, 0), "#9fc28a", segments=32)],
                                outline=0.02)]),
        node("Stage", [{"type": "CharacterAnimationTester", "fields": {"spawnableHero": "models/heroes/tarvick"}}],
             rotation=(0, 24, 0))]}
