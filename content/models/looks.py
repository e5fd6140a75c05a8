#!/usr/bin/env python3
"""Writes the game's look as engine JSON templates: the heroes on their shared rig and clips, the ability
effects, impacts and aim markers, the arena tiles and furniture, and the art gallery scene.

The JSON files beside this script are its output; change the looks here and run it again:
    python3 content/models/looks.py
"""
import json
import math
import os

CONTENT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write(path, value):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as out:
        json.dump(value, out, indent=1)
        out.write("\n")


def rgb(hex_text, alpha=1.0):
    value = int(hex_text.lstrip("#"), 16)
    return [round(((value >> 16) & 255) / 255, 3), round(((value >> 8) & 255) / 255, 3), round((value & 255) / 255, 3),
            alpha]


def r3(values):
    return [round(v, 4) for v in values]


def part(kind, size, position=(0, 0, 0), colour="#ffffff", rotation=(0, 0, 0), rounding=0.0, segments=10, **extra):
    result = {"kind": kind, "size": r3(size), "position": r3(position), "rotation": r3(rotation),
              "colour": colour if isinstance(colour, list) else rgb(colour), "rounding": rounding,
              "segments": segments}
    result.update(extra)
    return result


def box(size, position, colour, rounding=0.06, rotation=(0, 0, 0)):
    return part("RoundedBox", size, position, colour, rotation, rounding)


def ball(diameter, position, colour, segments=10, stretch=(1, 1, 1)):
    d = diameter
    return part("Sphere", (d * stretch[0], d * stretch[1], d * stretch[2]), position, colour, segments=segments)


def aim(direction):
    """Euler degrees that turn the y axis along `direction`."""
    x, y, z = direction
    length = math.sqrt(x * x + y * y + z * z)
    x, y, z = x / length, y / length, z / length
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, y))))
    yaw = math.degrees(math.atan2(x, z)) if abs(x) + abs(z) > 1e-6 else 0.0
    return (pitch, yaw, 0)


def rod(start, end, diameter, colour, kind="Cylinder", segments=8):
    """A cylinder (or capsule) from `start` to `end`."""
    mid = [(a + b) / 2 for a, b in zip(start, end)]
    direction = [b - a for a, b in zip(start, end)]
    length = math.sqrt(sum(d * d for d in direction))
    return part(kind, (diameter, length, diameter), mid, colour, aim(direction), segments=segments)


def cone(start, end, diameter, colour, top=0.0, segments=8):
    """A cone whose base is at `start` and whose tip is at `end`."""
    direction = [b - a for a, b in zip(start, end)]
    length = math.sqrt(sum(d * d for d in direction))
    return part("Cone", (diameter, length, diameter), start, colour, aim(direction), rounding=top, segments=segments)


def lathe(profile, position, colour, segments=10, smooth=True, rotation=(0, 0, 0)):
    return part("Lathe", (1, 1, 1), position, colour, rotation, segments=segments,
                profile=[r3(p) for p in profile], smooth=smooth)


def renderer(parts, outline=0.028, shading="Toon", colour=(1, 1, 1, 1), transparent=False, rim=0.35, tint=None,
             alpha=None):
    fields = {"parts": parts,
              "material": {"shading": shading, "colour": list(colour), "outlineWidth": outline,
                           "transparent": transparent, "rim": rim}}
    properties = {}
    if tint is not None:
        properties["tint"] = tint
    if alpha is not None:
        properties["alpha"] = alpha
    if properties:
        fields["properties"] = properties
    return {"type": "MeshRenderer", "fields": fields}


def node(name, components=None, children=None, position=None, rotation=None, scale=None, active=None):
    result = {"name": name}
    if position is not None:
        result["position"] = r3(position)
    if rotation is not None:
        result["rotation"] = r3(rotation)
    if scale is not None:
        result["scale"] = r3(scale)
    if active is not None:
        result["active"] = active
    if components:
        result["components"] = components
    if children:
        result["children"] = children
    return result


# ---------------------------------------------------------------------------------------------------------------
# Heroes: one rig. The root carries the animator and the shadow; "Rig" is what the clips move (bob, fall);
# "Rig/Hips" holds body and head in one mesh, the arms and the team-coloured "team" part; the legs hang from
# "Rig". Forward is +z, the right hand is on +x.
# ---------------------------------------------------------------------------------------------------------------

SKIN = {"light": "#f2c9a0", "tan": "#d9a06b", "brown": "#9c6642", "pale": "#e8d6c8", "grey": "#b8c4b0"}
DARK = "#2a2233"
WHITE = "#ffffff"


class Build:
    """The proportions and colours a hero fills in on the shared rig."""

    def __init__(self, **values):
        self.hip = 0.52          # Height of the hips above the ground.
        self.leg = 0.2           # Leg thickness.
        self.width = 0.56        # Chest width.
        self.depth = 0.36
        self.chest = 0.48        # Chest height.
        self.head = 0.5          # Head diameter.
        self.arm = 0.16
        self.skin = SKIN["light"]
        self.shirt = "#888888"
        self.trousers = "#555555"
        self.boots = "#3b2a24"
        self.gloves = None
        self.skirt = None        # A coat or robe hem below the chest: (colour, length, flare).
        self.scale = 1.0
        self.__dict__.update(values)
        self.sleeve = values.get("sleeve", self.shirt)

    @property
    def shoulder(self):
        return (self.width / 2 + self.arm * 0.35, 0.12 + self.chest * 0.95, 0)

    @property
    def head_centre(self):
        return 0.12 + self.chest + self.head * 0.42


def body_parts(b, extras):
    top = 0.12 + b.chest
    parts = [
        box((b.width * 0.86, 0.26, b.depth * 0.9), (0, 0.04, 0), b.trousers, 0.09),
        box((b.width, b.chest, b.depth), (0, 0.12 + b.chest / 2, 0), b.shirt, 0.13),
        ball(b.head, (0, b.head_centre, 0), b.skin, 12),
        # Eyes and a nose give the figure a face that reads from above.
        ball(b.head * 0.15, (-b.head * 0.19, b.head_centre + b.head * 0.04, b.head * 0.43), DARK, 6,
             (1, 1.3, 0.7)),
        ball(b.head * 0.15, (b.head * 0.19, b.head_centre + b.head * 0.04, b.head * 0.43), DARK, 6, (1, 1.3, 0.7)),
        ball(b.head * 0.16, (0, b.head_centre - b.head * 0.06, b.head * 0.48), b.skin, 6),
        box((b.width * 0.34, 0.1, b.depth * 0.5), (0, top + 0.02, 0), b.skin, 0.04),
    ]
    if b.skirt:
        colour, length, flare = b.skirt
        parts.append(part("Cone", (b.width * flare, length, b.depth * flare * 1.6), (0, 0.25 - length, 0), colour,
                          rounding=b.width * 0.45, segments=10))
    return parts + extras


def arm_parts(b, colour, hand_extras):
    hand = b.gloves or b.skin
    return [
        part("Capsule", (b.arm, 0.42, b.arm), (0, -0.17, 0), colour, segments=8),
        ball(b.arm * 1.15, (0, -0.4, 0.01), hand, 8),
    ] + hand_extras


def leg_parts(b):
    length = b.hip - 0.06
    return [
        part("Capsule", (b.leg, length, b.leg), (0, -length / 2, 0), b.trousers, segments=8),
        box((b.leg * 1.15, 0.14, b.leg * 1.6), (0, -b.hip + 0.07, 0.05), b.boots, 0.06),
    ]


def hero_template(name, b, hat, team, prop, off_hand=(), extras=()):
    x, y, _ = b.shoulder
    hip_x = b.width * 0.22
    legs = [node("Leg L", [renderer(leg_parts(b))], position=(-hip_x, b.hip, 0)),
            node("Leg R", [renderer(leg_parts(b))], position=(hip_x, b.hip, 0))]
    arms = [node("Arm L", [renderer(arm_parts(b, b.sleeve, list(off_hand)))], position=(-x, y, 0)),
            node("Arm R", [renderer(arm_parts(b, b.sleeve, list(prop)))], position=(x, y, 0))]
    hips = node("Hips", [renderer(body_parts(b, list(hat) + list(extras)))],
                arms + [node("team", [renderer(team, rim=0.45)])], position=(0, b.hip, 0))
    return node(name, [
        {"type": "Animator", "fields": {"controller": "hero"}},
        {"type": "BlobShadow", "fields": {"radius": 0.55 * b.scale, "opacity": 0.42}},
        {"type": "ShowAndHideDrawables", "fields": {"keep": "Indicator"}},
    ], [node("Rig", None, [hips] + legs, scale=(b.scale, b.scale, b.scale)), local_marker()])


def local_marker():
    """The marker of the local player's own hero, shown only on it and tinted in its colour: a ring on the ground
    that cheers when a deathmatch ends, over a faint disc that keeps glowing."""
    ring = {"type": "MeshRenderer", "fields": {
        "parts": [part("Torus", (1.5, 0.05, 1.5), (0, 0.03, 0), WHITE, rounding=0.06, segments=32)],
        "material": {"shading": "Unlit", "colour": [1, 1, 1, 1], "outlineWidth": 0, "transparent": False,
                     "rim": 0}}}
    return node("Indicator", [ring, {"type": "Animator", "fields": {"controller": "effects/cheer"}},
                              {"type": "SetAnimatorBoolWhenGameEnd",
                               "fields": {"paramName": "cheer", "paramValue": True}}], [
        node("Glow", [{"type": "Animator", "fields": {"controller": "effects/breathe"}},
                      {"type": "SetAnimatorBool", "fields": {"paramName": "glow", "value": True}},
                      glow([disc(1.4, WHITE, y=0.02, height=0.01)], alpha=0.18)])], active=False)


def belt(b, colour=WHITE, height=0.2):
    return part("Torus", (b.width + 0.08, 0, 0), (0, height, 0), colour, rounding=0.06, segments=14)


def collar(b, colour=WHITE):
    return part("Torus", (b.width * 0.62, 0, 0), (0, 0.12 + b.chest + 0.02, 0), colour, rounding=0.07,
                segments=12)


def pads(b, colour=WHITE):
    x, y, _ = b.shoulder
    return [ball(b.arm * 1.9, (-x + 0.02, y + 0.02, 0), colour, 8, (1, 0.7, 1)),
            ball(b.arm * 1.9, (x - 0.02, y + 0.02, 0), colour, 8, (1, 0.7, 1))]


def heroes():
    result = {}

    # Tarvick, the fencer: cream doublet, plumed hat, rapier held forward.
    b = Build(shirt="#f3e6c8", sleeve="#f3e6c8", trousers="#7a2433", boots="#3b2420", skin=SKIN["tan"],
              gloves="#5a3a2a")
    hc = b.head_centre
    hat = [part("Cylinder", (b.head * 1.7, 0.05, b.head * 1.7), (0, hc + b.head * 0.33, 0), "#7a2433",
                segments=14),
           part("Cylinder", (b.head * 0.95, 0.2, b.head * 0.95), (0, hc + b.head * 0.5, 0), "#7a2433", segments=12),
           ball(0.16, (b.head * 0.35, hc + b.head * 0.78, -0.12), "#ffd166", 8, (0.5, 1.9, 1.3)),
           # Moustache.
           ball(0.1, (-0.06, hc - b.head * 0.17, b.head * 0.44), "#4a2a1a", 6, (1.6, 0.6, 0.8)),
           ball(0.1, (0.06, hc - b.head * 0.17, b.head * 0.44), "#4a2a1a", 6, (1.6, 0.6, 0.8))]
    rapier = [part("Torus", (0.2, 0, 0), (0, -0.42, 0.05), "#ffd166", rotation=(90, 0, 0), rounding=0.03,
                   segments=10),
              rod((0, -0.42, -0.06), (0, -0.42, 0.08), 0.05, "#5a3a2a"),
              rod((0, -0.42, 0.08), (0, -0.08, 0.95), 0.035, "#e6eef5", segments=6),
              ball(0.06, (0, -0.42, -0.08), "#ffd166", 6)]
    team = [belt(b), collar(b)] + [box((0.12, b.chest * 0.9, 0.05), (0.1, 0.12 + b.chest / 2, b.depth / 2),
                                       WHITE, 0.02, rotation=(0, 0, -28))]
    result["tarvick"] = hero_template("tarvick", b, hat, team, rapier)

    # Yssolin, the lamplighter: long navy coat, tall hat, a pole with a glowing lantern.
    b = Build(shirt="#27365e", sleeve="#27365e", trousers="#1c2440", boots="#2a2030", skin=SKIN["pale"],
              skirt=("#27365e", 0.36, 1.05), width=0.5, chest=0.5)
    hc = b.head_centre
    hat = [part("Cylinder", (b.head * 1.35, 0.05, b.head * 1.35), (0, hc + b.head * 0.34, 0), "#16182a",
                segments=14),
           part("Cylinder", (b.head * 0.82, 0.42, b.head * 0.82), (0, hc + b.head * 0.6, 0), "#16182a", segments=12),
           part("Cylinder", (b.head * 0.84, 0.07, b.head * 0.84), (0, hc + b.head * 0.45, 0), "#ffb84d",
                segments=12),
           ball(0.16, (-0.1, hc + b.head * 0.05, b.head * 0.34), "#f7a8a0", 6, (1, 0.5, 0.4))]
    lantern = [rod((0, -0.4, -0.2), (0, 0.9, 0.35), 0.05, "#6b4a2a"),
               part("Torus", (0.3, 0, 0), (0, 0.95, 0.55), "#2b2b33", rotation=(90, 0, 0), rounding=0.025,
                    segments=10),
               box((0.2, 0.24, 0.2), (0, 0.72, 0.62), "#2b2b33", 0.03),
               ball(0.2, (0, 0.72, 0.62), "#ffe27a", 8),
               cone((0, 0.84, 0.62), (0, 0.98, 0.62), 0.24, "#2b2b33")]
    team = [belt(b, height=0.24), collar(b)] + pads(b)
    result["yssolin"] = hero_template("yssolin", b, hat, team, lantern)

    # Oolmara, the harpooner: yellow oilskin and sou'wester, a barbed harpoon, coiled rope at the hip.
    b = Build(shirt="#ffc43d", sleeve="#ffc43d", trousers="#2f4f6f", boots="#203040", skin=SKIN["brown"],
              width=0.6, chest=0.48)
    hc = b.head_centre
    hat = [part("Cone", (b.head * 1.6, 0.16, b.head * 1.6), (0, hc + b.head * 0.18, -0.04), "#ffc43d",
                rounding=b.head * 0.48, segments=14),
           ball(b.head * 0.98, (0, hc + b.head * 0.28, 0), "#ffc43d", 12, (1, 0.62, 1)),
           part("Torus", (0.3, 0, 0), (-b.width / 2 - 0.02, 0.3, 0.02), "#c9a46a", rotation=(0, 0, 90),
                rounding=0.05, segments=12)]
    harpoon = [rod((0, -0.42, -0.45), (0, -0.42, 0.95), 0.05, "#8a6a48"),
               cone((0, -0.42, 0.95), (0, -0.42, 1.25), 0.12, "#cfd8e0"),
               cone((0, -0.42, 1.02), (0.0, -0.34, 0.92), 0.06, "#cfd8e0", segments=5),
               cone((0, -0.42, 1.02), (0.0, -0.5, 0.92), 0.06, "#cfd8e0", segments=5)]
    team = [belt(b), part("Torus", (b.width * 0.62, 0, 0), (0, 0.12 + b.chest - 0.04, 0), WHITE, rounding=0.08,
                          segments=12)] + pads(b)
    result["oolmara"] = hero_template("oolmara", b, hat, team, harpoon)

    # Sivrel, the stalker: deep hood, dark face with bright eyes, a short knife, slim build.
    b = Build(shirt="#3d4a3a", sleeve="#3d4a3a", trousers="#2a302a", boots="#1e221e", skin="#3a3340",
              width=0.48, chest=0.46, head=0.46, skirt=("#33402f", 0.3, 1.0))
    hc = b.head_centre
    hat = [part("Cone", (b.head * 1.25, b.head * 1.15, b.head * 1.25), (0, hc - b.head * 0.35, -0.04), "#4d5c48",
                segments=10),
           ball(b.head * 1.12, (0, hc + 0.01, -0.03), "#4d5c48", 10, (1, 1, 1.05)),
           ball(0.08, (-0.085, hc + 0.03, b.head * 0.47), "#c6ff6b", 6),
           ball(0.08, (0.085, hc + 0.03, b.head * 0.47), "#c6ff6b", 6),
           part("Cone", (0.5, 0.5, 0.14), (0, 0.12 + b.chest - 0.5, -b.depth / 2 - 0.04), "#4d5c48", segments=6)]
    knife = [rod((0, -0.42, -0.04), (0, -0.42, 0.1), 0.05, "#2a2020"),
             part("Cone", (0.09, 0.4, 0.03), (0, -0.42, 0.1), "#dfe7ee", rotation=(90, 0, 0), segments=4)]
    team = [part("Torus", (b.width * 0.72, 0, 0), (0, 0.12 + b.chest - 0.02, 0), WHITE, rounding=0.085,
                 segments=12),
            box((0.14, 0.3, 0.06), (0.1, 0.12 + b.chest - 0.2, b.depth / 2 + 0.02), WHITE, 0.03),
            belt(b, height=0.18)]
    result["sivrel"] = hero_template("sivrel", b, hat, team, knife)

    # Pemmet, the trapper: fur cap with ear flaps, khaki jacket, satchel on the hip, spade.
    b = Build(shirt="#8a8f4a", sleeve="#8a8f4a", trousers="#5b4a36", boots="#3b2e22", skin=SKIN["light"],
              width=0.54, chest=0.44, head=0.52)
    hc = b.head_centre
    hat = [ball(b.head * 1.04, (0, hc + b.head * 0.12, -0.01), "#8a5a36", 12, (1, 0.75, 1)),
           part("Cylinder", (b.head * 1.08, 0.1, b.head * 1.08), (0, hc + b.head * 0.1, 0), "#e8dcc4", segments=12),
           box((0.08, 0.2, 0.16), (-b.head * 0.5, hc - b.head * 0.1, 0), "#8a5a36", 0.04),
           box((0.08, 0.2, 0.16), (b.head * 0.5, hc - b.head * 0.1, 0), "#8a5a36", 0.04),
           box((0.26, 0.24, 0.14), (-b.width / 2 - 0.06, 0.16, 0.05), "#a0703a", 0.05),
           box((0.28, 0.08, 0.16), (-b.width / 2 - 0.06, 0.28, 0.05), "#7a5028", 0.03),
           rod((-b.width / 2 - 0.04, 0.3, 0.02), (b.width / 2 - 0.02, 0.12 + b.chest, 0.02), 0.05, "#7a5028")]
    spade = [rod((0, -0.42, -0.3), (0, -0.1, 0.72), 0.05, "#9a7048"),
             box((0.22, 0.04, 0.28), (0, -0.03, 0.9), "#9aa6ae", 0.02, rotation=(72, 0, 0)),
             box((0.18, 0.05, 0.05), (0, -0.48, -0.33), "#5a4030", 0.02)]
    team = [belt(b), collar(b)] + pads(b)
    result["pemmet"] = hero_template("pemmet", b, hat, team, spade)

    # Krundle, the quarryman: big and broad, bald with a beard, a stone-headed hammer.
    b = Build(shirt="#c86b3c", sleeve="#7a6a5a", trousers="#4a4640", boots="#2e2a26", skin=SKIN["tan"],
              width=0.74, chest=0.54, depth=0.44, head=0.46, arm=0.22, leg=0.26, scale=1.22)
    hc = b.head_centre
    hat = [ball(b.head * 0.9, (0, hc - b.head * 0.32, b.head * 0.2), "#6b4a30", 10, (1.05, 0.8, 0.8)),
           box((b.width + 0.02, 0.08, b.depth + 0.02), (0, 0.12 + b.chest - 0.06, 0), "#5a4a3a", 0.04),
           ball(0.1, (0, hc + b.head * 0.2, b.head * 0.3), "#e8b088", 6, (1, 0.6, 1))]
    hammer = [rod((0, -0.42, -0.2), (0, -0.1, 0.75), 0.07, "#8a6a48"),
              box((0.3, 0.28, 0.46), (0, -0.02, 0.82), "#9a9aa6", 0.07, rotation=(18, 0, 0)),
              box((0.32, 0.06, 0.48), (0, -0.02, 0.82), "#6e6e7a", 0.02, rotation=(18, 0, 0))]
    team = [belt(b, height=0.2), part("Torus", (b.width * 0.5, 0, 0), (0, 0.12 + b.chest * 0.72, b.depth / 2),
                                      WHITE, rotation=(90, 0, 0), rounding=0.05, segments=10)] + pads(b)
    result["krundle"] = hero_template("krundle", b, hat, team, hammer)

    # Fennowy, the juggler: motley in red and yellow, a two-tailed cap with bells, a club in each hand.
    b = Build(shirt="#ff5e7a", sleeve="#ffd23f", trousers="#3a8fd6", boots="#5a2a6a", skin=SKIN["light"],
              width=0.52, chest=0.44)
    hc = b.head_centre
    hat = [ball(b.head * 1.02, (0, hc + b.head * 0.15, 0), "#ffd23f", 12, (1, 0.7, 1)),
           cone((-0.1, hc + b.head * 0.3, 0), (-0.42, hc + b.head * 0.55, -0.05), 0.2, "#ff5e7a"),
           cone((0.1, hc + b.head * 0.3, 0), (0.42, hc + b.head * 0.55, -0.05), 0.2, "#3a8fd6"),
           ball(0.1, (-0.43, hc + b.head * 0.55, -0.05), "#ffd23f", 6),
           ball(0.1, (0.43, hc + b.head * 0.55, -0.05), "#ffd23f", 6),
           box((0.2, 0.2, 0.04), (0, 0.12 + b.chest * 0.5, b.depth / 2), "#ffd23f", 0.02, rotation=(0, 0, 45)),
           ball(0.12, (0, hc - b.head * 0.05, b.head * 0.47), "#ff4d4d", 6)]
    club_profile = [(0, 0), (0.035, 0.02), (0.03, 0.16), (0.08, 0.34), (0.06, 0.46), (0, 0.5)]

    def club(position, colour):
        return [lathe(club_profile, position, colour, 10, True, rotation=(62, 0, 0)),
                part("Torus", (0.1, 0, 0), (position[0], position[1] + 0.07, position[2] + 0.04), "#ffffff",
                     rotation=(62, 0, 0), rounding=0.02, segments=8)]

    team = [belt(b), collar(b)] + pads(b)
    result["fennowy"] = hero_template("fennowy", b, hat, team, club((0, -0.44, 0), "#ffd23f"),
                                      club((0, -0.44, 0), "#ff5e7a"),
                                      [lathe(club_profile, (0.15, 0.12 + b.chest + 0.75, 0.15), "#3a8fd6", 10, True,
                                             rotation=(0, 0, 150))])

    # Maudrin, the apothecary: purple robe, round spectacles, apron, flasks on the belt and in hand.
    b = Build(shirt="#6a3f8a", sleeve="#6a3f8a", trousers="#3a2450", boots="#2a1e2a", skin=SKIN["pale"],
              skirt=("#6a3f8a", 0.42, 1.15), width=0.52, chest=0.46, head=0.5)
    hc = b.head_centre
    flask_profile = [(0, 0), (0.09, 0.02), (0.12, 0.1), (0.09, 0.19), (0.035, 0.23), (0.035, 0.3), (0, 0.3)]
    hat = [part("Cylinder", (b.head * 1.2, 0.06, b.head * 1.2), (0, hc + b.head * 0.35, 0), "#3a2450", segments=12),
           ball(b.head * 0.8, (0, hc + b.head * 0.42, 0), "#3a2450", 10, (1, 0.55, 1)),
           part("Torus", (0.17, 0, 0), (-0.1, hc + 0.03, b.head * 0.44), "#e0c050", rotation=(90, 0, 0),
                rounding=0.02, segments=10),
           part("Torus", (0.17, 0, 0), (0.1, hc + 0.03, b.head * 0.44), "#e0c050", rotation=(90, 0, 0),
                rounding=0.02, segments=10),
           ball(b.head * 0.7, (0, hc - b.head * 0.35, b.head * 0.14), "#e6e0d6", 10, (1, 0.9, 0.8)),
           box((b.width * 0.7, b.chest + 0.3, 0.05), (0, 0.12 + b.chest / 2 - 0.12, b.depth / 2), "#e6e0d6", 0.03),
           lathe(flask_profile, (-b.width / 2 - 0.04, 0.05, 0.08), "#7dff8a", 8),
           lathe(flask_profile, (-b.width / 2 + 0.02, 0.05, -0.14), "#ff7de0", 8)]
    flask = [lathe(flask_profile, (0, -0.5, 0.06), "#7dff8a", 8),
             part("Cylinder", (0.08, 0.06, 0.08), (0, -0.18, 0.06), "#8a6a48", segments=6)]
    team = [belt(b, height=0.22), collar(b)] + pads(b)
    result["maudrin"] = hero_template("maudrin", b, hat, team, flask)
    return result


# ---------------------------------------------------------------------------------------------------------------
# The heroes' clips and their controller. Every clip keys every property that any clip moves, so that no pose
# is left behind by the clip before.
# ---------------------------------------------------------------------------------------------------------------

RIG = "Rig"
HIPS = "Rig/Hips"
ARM_L = "Rig/Hips/Arm L"
ARM_R = "Rig/Hips/Arm R"
LEG_L = "Rig/Leg L"
LEG_R = "Rig/Leg R"

REST = {(RIG, "position.y"): 0, (RIG, "position.z"): 0, (RIG, "rotation.x"): 0, (HIPS, "rotation.x"): 0,
        (HIPS, "rotation.y"): 0, (HIPS, "rotation.z"): 0, (ARM_L, "rotation.x"): 0, (ARM_L, "rotation.z"): 0,
        (ARM_R, "rotation.x"): -15, (ARM_R, "rotation.z"): 0, (LEG_L, "rotation.x"): 0, (LEG_R, "rotation.x"): 0}


def clip(name, length, loop, curves, events=()):
    keyed = dict(curves)
    out = []
    for key, rest in REST.items():
        keys = keyed.get(key, [(0, rest)])
        out.append({"path": key[0], "property": key[1],
                    "keys": [{"time": round(t, 3), "value": round(v, 2)} for t, v in keys]})
    return {"name": name, "length": length, "loop": loop, "curves": out,
            "events": [{"time": t, "name": n} for t, n in events]}


def hero_clips():
    return [
        clip("Idle", 1.6, True, {
            (RIG, "position.y"): [(0, 0), (0.8, 0.035), (1.6, 0)],
            (HIPS, "rotation.x"): [(0, 2), (0.8, 4), (1.6, 2)],
            (HIPS, "rotation.y"): [(0, -4), (0.8, 4), (1.6, -4)],
            (ARM_L, "rotation.z"): [(0, -8), (0.8, -13), (1.6, -8)],
            (ARM_R, "rotation.z"): [(0, 8), (0.8, 13), (1.6, 8)],
            (ARM_R, "rotation.x"): [(0, -18), (0.8, -24), (1.6, -18)]}),
        clip("Run", 0.5, True, {
            (RIG, "position.y"): [(0, 0.02), (0.125, 0.09), (0.25, 0.02), (0.375, 0.09), (0.5, 0.02)],
            (HIPS, "rotation.x"): [(0, 14), (0.5, 14)],
            (HIPS, "rotation.y"): [(0, 8), (0.25, -8), (0.5, 8)],
            (LEG_L, "rotation.x"): [(0, -42), (0.25, 38), (0.5, -42)],
            (LEG_R, "rotation.x"): [(0, 38), (0.25, -42), (0.5, 38)],
            (ARM_L, "rotation.x"): [(0, 40), (0.25, -40), (0.5, 40)],
            (ARM_L, "rotation.z"): [(0, -12), (0.5, -12)],
            (ARM_R, "rotation.x"): [(0, -55), (0.25, 10), (0.5, -55)],
            (ARM_R, "rotation.z"): [(0, 12), (0.5, 12)]}, [(0.0, "step"), (0.25, "step")]),
        # Dash: a low lunge forward with the arms swept back.
        clip("Ability0", 0.45, False, {
            (RIG, "position.y"): [(0, 0), (0.1, 0.14), (0.3, 0.06), (0.45, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.08, 34), (0.32, 30), (0.45, 4)],
            (ARM_L, "rotation.x"): [(0, 0), (0.08, 65), (0.32, 60), (0.45, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.08, 60), (0.32, 55), (0.45, -15)],
            (LEG_L, "rotation.x"): [(0, 0), (0.08, -55), (0.32, -50), (0.45, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.08, 45), (0.32, 40), (0.45, 0)]}, [(0.08, "cast")]),
        # Projectile: an overhead wind-up and throw with a twist of the body.
        clip("Ability1", 0.5, False, {
            (HIPS, "rotation.x"): [(0, 0), (0.16, -10), (0.24, 16), (0.5, 2)],
            (HIPS, "rotation.y"): [(0, 0), (0.16, -28), (0.24, 22), (0.5, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.16, -200), (0.24, -80), (0.36, -60), (0.5, -15)],
            (ARM_L, "rotation.x"): [(0, 0), (0.16, -50), (0.24, 30), (0.5, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.16, -20), (0.24, -25), (0.5, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.16, 15), (0.24, 20), (0.5, 0)]}, [(0.22, "cast")]),
        # Melee: a wide slash across the front.
        clip("Ability2", 0.45, False, {
            (HIPS, "rotation.x"): [(0, 0), (0.1, 6), (0.22, 16), (0.45, 2)],
            (HIPS, "rotation.y"): [(0, 0), (0.1, -40), (0.22, 45), (0.45, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.1, -105), (0.22, -85), (0.45, -15)],
            (ARM_R, "rotation.z"): [(0, 0), (0.1, 60), (0.22, -25), (0.45, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.1, -30), (0.22, -50), (0.45, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.1, -30), (0.45, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.1, 25), (0.45, 0)]}, [(0.16, "cast")]),
        # Shield: a braced crouch with both arms up in front.
        clip("Ability3", 0.6, False, {
            (RIG, "position.y"): [(0, 0), (0.1, -0.07), (0.5, -0.07), (0.6, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.1, 12), (0.5, 12), (0.6, 0)],
            (ARM_L, "rotation.x"): [(0, 0), (0.1, -85), (0.5, -85), (0.6, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.1, 28), (0.5, 28), (0.6, 0)],
            (ARM_R, "rotation.x"): [(0, -15), (0.1, -85), (0.5, -85), (0.6, -15)],
            (ARM_R, "rotation.z"): [(0, 0), (0.1, -28), (0.5, -28), (0.6, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.1, -22), (0.5, -22), (0.6, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.1, 22), (0.5, 22), (0.6, 0)]}, [(0.1, "cast")]),
        clip("Hit", 0.3, False, {
            (RIG, "position.z"): [(0, 0), (0.06, -0.14), (0.3, 0)],
            (HIPS, "rotation.x"): [(0, 0), (0.06, -24), (0.3, 0)],
            (HIPS, "rotation.z"): [(0, 0), (0.06, 8), (0.3, 0)],
            (ARM_L, "rotation.z"): [(0, 0), (0.06, -40), (0.3, 0)],
            (ARM_R, "rotation.z"): [(0, 0), (0.06, 40), (0.3, 0)]}),
        # Death: a fall on the back that holds its last pose, the corpse.
        clip("Death", 0.7, False, {
            (RIG, "rotation.x"): [(0, 0), (0.12, 10), (0.5, -96), (0.6, -88), (0.7, -90)],
            (RIG, "position.y"): [(0, 0), (0.12, 0.12), (0.5, 0.2), (0.7, 0.18)],
            (RIG, "position.z"): [(0, 0), (0.5, -0.1)],
            (HIPS, "rotation.x"): [(0, 0), (0.12, 15), (0.5, -6)],
            (ARM_L, "rotation.z"): [(0, 0), (0.5, -80)],
            (ARM_L, "rotation.x"): [(0, 0), (0.5, -30)],
            (ARM_R, "rotation.z"): [(0, 0), (0.5, 75)],
            (ARM_R, "rotation.x"): [(0, -15), (0.5, -40)],
            (LEG_L, "rotation.x"): [(0, 0), (0.5, -12)],
            (LEG_R, "rotation.x"): [(0, 0), (0.5, 18)]}),
        clip("Revive", 0.8, False, {
            (RIG, "rotation.x"): [(0, -90), (0.45, 6), (0.6, -3), (0.8, 0)],
            (RIG, "position.y"): [(0, 0.18), (0.45, 0.35), (0.62, 0), (0.8, 0)],
            (RIG, "position.z"): [(0, -0.1), (0.45, 0)],
            (ARM_L, "rotation.z"): [(0, -80), (0.45, -150), (0.8, 0)],
            (ARM_R, "rotation.z"): [(0, 75), (0.45, 150), (0.8, 0)],
            (ARM_R, "rotation.x"): [(0, -40), (0.8, -15)]}, [(0.45, "up")]),
        clip("Win", 0.7, True, {
            (RIG, "position.y"): [(0, 0), (0.12, 0.3), (0.25, 0.42), (0.38, 0.3), (0.5, 0), (0.7, 0)],
            (HIPS, "rotation.x"): [(0, 6), (0.25, -8), (0.5, 6), (0.7, 6)],
            (ARM_L, "rotation.z"): [(0, -140), (0.25, -165), (0.5, -140), (0.7, -140)],
            (ARM_R, "rotation.z"): [(0, 140), (0.25, 165), (0.5, 140), (0.7, 140)],
            (ARM_R, "rotation.x"): [(0, 0), (0.7, 0)],
            (LEG_L, "rotation.x"): [(0, 0), (0.25, -30), (0.5, 0)],
            (LEG_R, "rotation.x"): [(0, 0), (0.25, -30), (0.5, 0)]}),
        clip("IdleBob", 0.9, True, {
            (RIG, "position.y"): [(0, 0), (0.22, 0.09), (0.45, 0), (0.67, 0.09), (0.9, 0)],
            (HIPS, "rotation.z"): [(0, -5), (0.45, 5), (0.9, -5)],
            (ARM_L, "rotation.z"): [(0, -25), (0.45, -35), (0.9, -25)],
            (ARM_R, "rotation.z"): [(0, 25), (0.45, 35), (0.9, 25)],
            (ARM_R, "rotation.x"): [(0, -10), (0.9, -10)]}),
        clip("Lose", 1.8, True, {
            (RIG, "position.y"): [(0, -0.05), (0.9, -0.07), (1.8, -0.05)],
            (HIPS, "rotation.x"): [(0, 30), (0.9, 34), (1.8, 30)],
            (HIPS, "rotation.y"): [(0, -6), (0.9, 6), (1.8, -6)],
            (ARM_L, "rotation.x"): [(0, 12), (1.8, 12)],
            (ARM_R, "rotation.x"): [(0, 12), (1.8, 12)],
            (ARM_L, "rotation.z"): [(0, 4), (1.8, 4)],
            (ARM_R, "rotation.z"): [(0, -4), (1.8, -4)]}),
    ]


HERO_PARAMETERS = [("speed", "Float"), ("dead", "Bool"), ("hit", "Trigger"), ("revive", "Trigger"),
                   ("win", "Trigger"), ("lose", "Trigger"), ("ability0", "Trigger"), ("ability1", "Trigger"),
                   ("ability2", "Trigger"), ("ability3", "Trigger"), ("ability stopped", "Trigger"),
                   ("normalized time", "Float"), ("Health", "Float"), ("Speed", "Float"),
                   ("FractionOfRevived", "Float"), ("Jump", "Bool"), ("Lost", "Bool"), ("IdleBob", "Bool")]
HERO_STATES = ["Idle", "Run", "Ability0", "Ability1", "Ability2", "Ability3", "Hit", "Death", "Revive", "Win",
               "Lose", "IdleBob"]


def cond(parameter, mode="If", threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def move(source, target, conditions=(), exit_time=-1, duration=0.1, to_self=False):
    return {"from": source, "to": target, "conditions": list(conditions), "exitTime": exit_time,
            "duration": duration, "canTransitionToSelf": to_self}


def hero_controller():
    alive = cond("dead", "IfNot")
    transitions = [move("", "Death", [cond("dead")], duration=0.08),
                   move("", "Revive", [cond("revive"), alive], duration=0.05),
                   move("", "Win", [cond("win")], duration=0.15),
                   move("", "Lose", [cond("lose")], duration=0.2),
                   move("", "Hit", [cond("hit"), alive], duration=0.04, to_self=True)]
    transitions += [move("", f"Ability{i}", [cond(f"ability{i}"), alive], duration=0.06, to_self=True)
                    for i in range(4)]
    # The end of a match holds a cheer, a slump or a happy bob while the match's sequence keeps its bool set.
    for flag, state in (("Jump", "Cheer"), ("Lost", "Slump"), ("IdleBob", "IdleBob")):
        transitions += [move("", state, [cond(flag), alive], duration=0.15),
                        move(state, "Idle", [cond(flag, "IfNot")], duration=0.2)]
    transitions += [move("Idle", "Run", [cond("speed", "Greater", 0.5)], duration=0.12),
                    move("Run", "Idle", [cond("speed", "Less", 0.5)], duration=0.15)]
    # The match drives the ability states by cross-fades while an ability runs and lets them go by "ability
    # stopped"; a short cast still shows most of its move. Hits and revives end by themselves.
    for state in ["Ability0", "Ability1", "Ability2", "Ability3"]:
        transitions += [move(state, "Run", [cond("ability stopped"), cond("speed", "Greater", 0.5)], exit_time=0.6,
                             duration=0.12),
                        move(state, "Idle", [cond("ability stopped")], exit_time=0.6, duration=0.12)]
    for state in ["Hit", "Revive"]:
        transitions += [move(state, "Run", [cond("speed", "Greater", 0.5)], exit_time=1, duration=0.12),
                        move(state, "Idle", [], exit_time=1, duration=0.12)]
    states = [{"name": s, "clip": s} for s in HERO_STATES]
    states += [{"name": "Cheer", "clip": "Win"}, {"name": "Slump", "clip": "Lose"}]
    # Running plays at its authored pace at 8 metres a second, the heroes' speed.
    states[1].update({"speed": 0.125, "speedParameter": "speed"})
    # The match sets how far into its move an ability is, so that a move lasts as long as its ability.
    for state in states:
        if state["name"].startswith("Ability"):
            state["timeParameter"] = "normalized time"
    return {"parameters": [{"name": n, "type": t, "defaultValue": 0} for n, t in HERO_PARAMETERS],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": states, "transitions": transitions}],
            "clips": hero_clips()}


def showcase_controller():
    """Walks a hero through every clip in turn, for the gallery."""
    order = [("Idle", 2), ("Run", 4), ("Ability0", 1), ("Ability1", 1), ("Ability2", 1), ("Ability3", 1),
             ("Hit", 1), ("Death", 2.2), ("Revive", 1), ("Win", 3), ("IdleBob", 2), ("Lose", 1.5)]
    transitions = [move(order[i][0], order[(i + 1) % len(order)][0], exit_time=order[i][1], duration=0.15)
                   for i in range(len(order))]
    return {"parameters": [{"name": n, "type": t, "defaultValue": 0} for n, t in HERO_PARAMETERS],
            "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": s, "clip": s} for s in HERO_STATES],
                        "transitions": transitions}],
            "clips": hero_clips()}


# ---------------------------------------------------------------------------------------------------------------
# Effects. An effect's moving parts sit on a child "Anim" whose own animator turns, pulses or grows it;
# particles are born at the root and stay in the world. Glowing parts are unlit and see-through.
# ---------------------------------------------------------------------------------------------------------------


def anim_controller(length, curves, loop=True):
    keyed = [{"path": "", "property": prop,
              "keys": [{"time": round(t, 3), "value": round(v, 3)} for t, v in keys]} for prop, keys in curves]
    return {"parameters": [],
            "layers": [{"name": "Base", "states": [{"name": "Play", "clip": "Play"}], "transitions": []}],
            "clips": [{"name": "Play", "length": length, "loop": loop, "curves": keyed, "events": []}]}


def switch_controller(parameter, length, curves):
    """Still until the bool `parameter` is set, then playing a looping clip of `curves`."""
    playing = anim_controller(length, curves)
    playing["parameters"] = [{"name": parameter, "type": "Bool", "defaultValue": 0}]
    playing["clips"].append({"name": "Still", "length": 1.0, "loop": True, "curves": [], "events": []})
    playing["layers"][0].update({"defaultState": "Still",
                                 "states": [{"name": "Still", "clip": "Still"}, {"name": "Play", "clip": "Play"}],
                                 "transitions": [move("Still", "Play", [cond(parameter)], duration=0.1),
                                                 move("Play", "Still", [cond(parameter, "IfNot")], duration=0.2)]})
    return playing


def timed_controller(length, curves, parameter):
    """A controller whose one state shows the moment that the float `parameter` names, in units of its length:
    code sets the parameter, and the clip holds its last pose past 1."""
    controller = anim_controller(length, curves, loop=False)
    controller["parameters"] = [{"name": parameter, "type": "Float", "defaultValue": 1}]
    controller["layers"][0]["states"][0]["timeParameter"] = parameter
    return controller


EFFECT_CONTROLLERS = {
    "spin": anim_controller(1.0, [("rotation.y", [(0, 0), (0.5, 180), (1.0, 360)])]),
    "spin_fast": anim_controller(0.35, [("rotation.y", [(0, 0), (0.175, 180), (0.35, 360)])]),
    "tumble": anim_controller(0.4, [("rotation.x", [(0, 0), (0.2, 180), (0.4, 360)])]),
    "roll": anim_controller(0.6, [("rotation.x", [(0, 0), (0.3, 180), (0.6, 360)])]),
    "pulse": anim_controller(0.8, [("scale.x", [(0, 1), (0.4, 1.12), (0.8, 1)]),
                                   ("scale.y", [(0, 1), (0.4, 1.12), (0.8, 1)]),
                                   ("scale.z", [(0, 1), (0.4, 1.12), (0.8, 1)])]),
    "bob": anim_controller(1.2, [("position.y", [(0, 0), (0.6, 0.12), (1.2, 0)]),
                                 ("rotation.y", [(0, 0), (0.6, 180), (1.2, 360)])]),
    "slide": anim_controller(0.6, [("position.z", [(0, -0.25), (0.6, 0.25)])]),
    "grow": anim_controller(0.3, [("scale.x", [(0, 0.2), (0.3, 1)]), ("scale.y", [(0, 0.2), (0.3, 1)]),
                                  ("scale.z", [(0, 0.2), (0.3, 1)])], loop=False),
    "swipe": anim_controller(0.22, [("rotation.y", [(0, -70), (0.22, 70)]),
                                    ("MeshRenderer.properties.alpha", [(0, 0.2), (0.05, 0.95), (0.22, 0)])],
                             loop=False),
    "cheer": switch_controller("cheer", 0.5, [("scale.x", [(0, 1), (0.25, 1.35), (0.5, 1)]),
                                              ("scale.z", [(0, 1), (0.25, 1.35), (0.5, 1)])]),
    "breathe": switch_controller("glow", 1.2, [("MeshRenderer.properties.alpha", [(0, 0.1), (0.6, 0.3), (1.2, 0.1)])]),
    "flash": anim_controller(0.4, [("scale.x", [(0, 0.3), (0.4, 1.5)]), ("scale.y", [(0, 0.3), (0.4, 1.5)]),
                                   ("scale.z", [(0, 0.3), (0.4, 1.5)]),
                                   ("MeshRenderer.properties.alpha", [(0, 0.9), (0.4, 0)])], loop=False),
    # A teleport pad's ring flares and fades as the time since its last teleport grows.
    "teleport": timed_controller(0.8, [("scale.x", [(0, 1.35), (0.8, 0.7)]), ("scale.z", [(0, 1.35), (0.8, 0.7)]),
                                       ("position.y", [(0, 0.5), (0.8, 0)]),
                                       ("MeshRenderer.properties.alpha", [(0, 0.95), (0.6, 0.3), (0.8, 0)])],
                                 "normalized time"),
}


def glow(parts, colour=(1, 1, 1, 1), alpha=0.85):
    return renderer(parts, outline=0, shading="Unlit", colour=colour, transparent=True, alpha=alpha)


def solid(parts, outline=0.022):
    return renderer(parts, outline=outline)


def sparks(colour, end=None, rate=0.0, burst=0, size=(0.22, 0.0), life=(0.3, 0.6), speed=2.5, up=1.5,
           gravity=-4.0, radius=0.1, additive=True, capacity=96, seed=7, drag=1.0):
    end = end or [colour[0], colour[1], colour[2], 0]
    return {"type": "ParticleEmitter", "fields": {
        "settings": {"lifetimeMin": life[0], "lifetimeMax": life[1], "velocityMin": [-speed, 0.2, -speed],
                     "velocityMax": [speed, up + 0.2, speed], "acceleration": [0, gravity, 0], "drag": drag,
                     "sizeStart": size[0], "sizeEnd": size[1], "colourStart": colour, "colourEnd": end,
                     "capacity": capacity},
        "rate": rate, "burst": burst, "radius": radius, "blend": "Additive" if additive else "Alpha",
        "playing": True, "seed": seed}}


def trail(colour, rate=40, size=0.2, life=0.35):
    return sparks(colour, rate=rate, size=(size, 0.02), life=(life * 0.6, life), speed=0.25, up=0.3, gravity=0.5)


def effect(name, drawn, controller=None, components=(), children=(), height=0.6):
    """An effect whose `drawn` renderers sit on "Anim", `height` metres up, turned by `controller`."""
    animator = [{"type": "Animator", "fields": {"controller": f"effects/{controller}"}}] if controller else []
    anim = node("Anim", animator + list(drawn))
    return node(name, list(components), [node("Lift", None, [anim], position=(0, height, 0))] + list(children))


def shadow(radius=0.3, opacity=0.35):
    return {"type": "BlobShadow", "fields": {"radius": radius, "opacity": opacity}}


def flat_ring(diameter, tube, colour, y=0.04, segments=24):
    return part("Torus", (diameter, 0, 0), (0, y, 0), colour, rounding=tube, segments=segments)


def disc(diameter, colour, y=0.03, height=0.02, segments=24):
    return part("Cylinder", (diameter, height, diameter), (0, y, 0), colour, segments=segments)


def arc_polygon(radius, width, degrees, steps=10):
    """A crescent in the xy plane, opening along +y."""
    outer, inner = [], []
    for i in range(steps + 1):
        a = math.radians(-degrees / 2 + degrees * i / steps)
        outer.append((math.sin(a) * radius, math.cos(a) * radius))
        taper = 0.25 + 0.75 * math.sin(math.pi * i / steps)
        inner.append((math.sin(a) * (radius - width * taper), math.cos(a) * (radius - width * taper)))
    return [r3(p) for p in outer + inner[::-1]]


def swipe(radius, width, degrees, colour, tilt=0.0):
    """A flat crescent slash lying on the ground plane in front of the hero."""
    return part("Extrusion", (1, 1, 0.04), (0, 0, 0), colour, (90 + tilt, 0, 0), profile=arc_polygon(radius, width,
                                                                                                     degrees))


def melee(name, colour, radius=1.3, width=0.45, degrees=120, spark=None, extra=()):
    anim = node("Anim", [{"type": "Animator", "fields": {"controller": "effects/swipe"}},
                         glow([swipe(radius, width, degrees, colour)], alpha=0.9)], list(extra))
    return node(name, [sparks(spark or colour, burst=14, speed=3, life=(0.2, 0.4))],
                [node("Lift", None, [anim], position=(0, 0.7, 0))])


def projectile(name, parts, colour, controller="spin", glow_parts=(), height=0.7, trail_size=0.2):
    children = [solid(parts)] if parts else []
    if glow_parts:
        children.append(glow(list(glow_parts)))
    anim = node("Anim", [{"type": "Animator", "fields": {"controller": f"effects/{controller}"}}] + children)
    return node(name, [trail(colour, size=trail_size), shadow(0.25)],
                [node("Lift", None, [anim], position=(0, height, 0))])


def hook(name, colour, rope):
    head = [part("Torus", (0.34, 0, 0), (0, 0, -0.1), "#cfd8e0", (0, 0, 90), rounding=0.05, segments=12),
            rod((0, 0, -0.1), (0, 0, 0.25), 0.07, "#cfd8e0"),
            cone((0, 0, 0.25), (0, 0, 0.45), 0.16, "#e6eef5")]
    anim = node("Anim", [solid(head)])
    rope_line = {"type": "LineRenderer", "fields": {"points": [[0, 0, 0], [0, 0, -1.5]], "width": 0.07,
                                                    "colour": rgb(rope), "flat": False}}
    return node(name, [trail(colour, rate=25, size=0.15), shadow(0.2)],
                [node("Lift", None, [anim], position=(0, 0.7, 0)), node("Rope", [rope_line], position=(0, 0.7, 0))])


def impact(name, colour, second=None, ring=True, count=22, speed=3.5, size=0.26, gravity=-6.0):
    second = second or colour
    children = [node("Burst", [sparks(second, burst=count // 2, speed=speed * 0.6, up=2.5, gravity=gravity,
                                      size=(size * 0.8, 0.0), life=(0.3, 0.7), seed=11, additive=False,
                                      end=[second[0], second[1], second[2], 0.2])])]
    anims = []
    if ring:
        anims.append(node("Anim", [{"type": "Animator", "fields": {"controller": "effects/flash"}},
                                   glow([flat_ring(1.2, 0.08, colour, y=0)], alpha=0.9)]))
    return node(name, [sparks(colour, burst=count, speed=speed, size=(size, 0.0), life=(0.2, 0.5))],
                [node("Lift", None, anims, position=(0, 0.5, 0))] + children)


def colour_of(hex_text, alpha=1.0):
    return rgb(hex_text, alpha)


def ability_effects():
    c = colour_of
    fx = {}
    # Tarvick.
    fx["longstep"] = effect("longstep", [glow([flat_ring(1.1, 0.05, c("#ffd166"), y=-0.56)], alpha=0.8)], "grow",
                            [sparks(c("#ffe9b0"), rate=45, size=(0.18, 0), speed=0.4, up=0.4, gravity=0.4,
                                    radius=0.35, life=(0.2, 0.4))])
    fx["drawn_needle"] = projectile("drawn_needle", [rod((0, 0, -0.45), (0, 0, 0.45), 0.06, "#e6eef5", segments=6),
                                                     cone((0, 0, 0.45), (0, 0, 0.7), 0.07, "#ffffff", segments=6)],
                                    c("#ffe9b0"), controller="spin_fast",
                                    glow_parts=[rod((0, 0, -0.6), (0, 0, 0.5), 0.2, c("#ffd166"), "Capsule")],
                                    trail_size=0.16)
    fx["crosscut"] = node("crosscut", [sparks(c("#ffe9b0"), burst=16, speed=3, life=(0.2, 0.4))], [
        node("Lift", None, [
            node("Anim", [{"type": "Animator", "fields": {"controller": "effects/swipe"}},
                          glow([swipe(1.3, 0.4, 110, c("#ffe9b0"), tilt=25), swipe(1.3, 0.4, 110, c("#ffd166"),
                                                                                     tilt=-25)])])],
             position=(0, 0.75, 0))])
    fx["answering_guard"] = effect("answering_guard", [
        glow([part("Cylinder", (1.5, 0.06, 1.5), (0, 0, 0.2), c("#bfe6ff"), (90, 0, 0), segments=20)], alpha=0.55),
        solid([part("Torus", (1.55, 0, 0), (0, 0, 0.2), "#ffd166", (90, 0, 0), rounding=0.06, segments=20),
               ball(0.2, (0, 0, 0.24), "#ffd166", 8)])], "pulse", [sparks(c("#ffe9b0"), rate=12, radius=0.7,
                                                                           speed=0.3, up=0.3, gravity=0.3)], height=0.8)
    # Yssolin.
    fx["to_the_light"] = effect("to_the_light", [
        glow([part("Cylinder", (0.7, 2.4, 0.7), (0, 0.6, 0), c("#ffe27a"), segments=16)], alpha=0.3),
        glow([flat_ring(1.2, 0.07, c("#ffb84d"), y=-0.55), disc(1.0, c("#ffe27a"), y=-0.57)], alpha=0.6),
        solid([part("Cylinder", (0.1, 0.9, 0.1), (0, -0.1, 0), "#2b2b33", segments=6),
               ball(0.3, (0, 0.45, 0), "#ffe27a", 10)])], "pulse",
        [sparks(c("#ffe27a"), rate=18, radius=0.4, speed=0.2, up=1.2, gravity=0.6, life=(0.6, 1.1))])
    fx["lantern_toss"] = projectile("lantern_toss", [box((0.34, 0.4, 0.34), (0, 0, 0), "#2b2b33", 0.05),
                                                     cone((0, 0.2, 0), (0, 0.42, 0), 0.4, "#2b2b33"),
                                                     part("Torus", (0.2, 0, 0), (0, 0.5, 0), "#2b2b33", (90, 0, 0),
                                                          rounding=0.03, segments=8)],
                                    c("#ffe27a"), controller="bob",
                                    glow_parts=[ball(0.3, (0, 0, 0), c("#fff3b0"), 10), ball(1.3, (0, 0, 0),
                                                                                              c("#ffd166", 0.35), 12)])
    fx["moth_pull"] = projectile("moth_pull", [ball(0.14, (0, 0, 0), "#6b5a4a", 8, (1, 1, 1.8))] + [
        box((0.3, 0.02, 0.2), (side * 0.17, 0.02, 0), "#e8dcc4", 0.02, (0, 0, side * 25)) for side in (-1, 1)] + [
        ball(0.08, (side * 0.55, 0.1, -0.3), "#e8dcc4", 6, (1.6, 0.3, 1.2)) for side in (-1, 1)],
        c("#fff3b0"), controller="spin", glow_parts=[ball(0.5, (0, 0, 0), c("#ffe27a", 0.5), 10)])
    fx["shutter"] = effect("shutter", [
        solid([box((2.6, 0.1, 0.12), (0, 0.8, 0), "#2b2b33", 0.03), box((2.6, 0.1, 0.12), (0, -0.5, 0), "#2b2b33",
                                                                           0.03)] +
              [box((0.08, 1.35, 0.1), (x, 0.15, 0), "#2b2b33", 0.02) for x in (-1.26, -0.42, 0.42, 1.26)]),
        glow([box((0.8, 0.22, 0.03), (x, y, 0), c("#ffb84d"), 0.02, (20, 0, 0)) for x in (-0.84, 0, 0.84)
              for y in (-0.25, 0.15, 0.55)], alpha=0.7)], None, height=0.6)
    # Oolmara.
    fx["mooring_line"] = hook("mooring_line", c("#bfe6ff"), "#c9a46a")
    fx["gaff"] = hook("gaff", c("#3fc1e0"), "#8a6a48")
    fx["oar_sweep"] = node("oar_sweep", [sparks(c("#bfe6ff"), burst=26, speed=3.5, up=2.0, life=(0.3, 0.6),
                                                additive=False)], [
        node("Lift", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/swipe"}},
                                          glow([swipe(1.8, 0.7, 160, c("#3fc1e0"))], alpha=0.85)],
                                 [node("Oar", [solid([rod((0, 0, 0.2), (0, 0, 1.5), 0.08, "#8a6a48"),
                                                      box((0.3, 0.06, 0.5), (0, 0, 1.65), "#c9a46a", 0.04)])])])],
             position=(0, 0.6, 0))])
    fx["drop_anchor"] = effect("drop_anchor", [
        solid([rod((0, -0.3, 0), (0, 0.7, 0), 0.12, "#5a6a7a"),
               part("Torus", (0.3, 0, 0), (0, 0.8, 0), "#5a6a7a", (90, 0, 0), rounding=0.05, segments=10),
               rod((-0.4, 0.45, 0), (0.4, 0.45, 0), 0.09, "#5a6a7a"),
               part("Torus", (0.95, 0, 0), (0, 0.0, 0), "#5a6a7a", (90, 0, 0), rounding=0.07, segments=16),
               cone((-0.43, -0.05, 0), (-0.5, 0.25, 0), 0.2, "#5a6a7a", segments=4),
               cone((0.43, -0.05, 0), (0.5, 0.25, 0), 0.2, "#5a6a7a", segments=4)]),
        glow([flat_ring(1.6, 0.06, c("#3fc1e0"), y=-0.56)], alpha=0.7)], None,
        [sparks(c("#bfe6ff"), rate=10, radius=0.8, speed=0.2, up=0.6, gravity=0.2)], height=0.6)
    # Sivrel.
    fx["flicker"] = effect("flicker", [glow([ball(1.1, (0, 0, 0), c("#7a5cff", 0.4), 12, (1, 1.6, 1))], alpha=0.35)],
                           "pulse", [sparks(c("#b9a6ff"), rate=40, radius=0.5, size=(0.16, 0), speed=0.4, up=0.8,
                                            gravity=0.5, life=(0.3, 0.6))], height=0.8)
    fx["nettle_dart"] = projectile("nettle_dart", [rod((0, 0, -0.3), (0, 0, 0.2), 0.05, "#4a6a2a", segments=6),
                                                   cone((0, 0, 0.2), (0, 0, 0.45), 0.09, "#c6ff6b", segments=5),
                                                   cone((0, 0, -0.3), (0, 0, -0.15), 0.2, "#ff5e7a", segments=4)],
                                   c("#c6ff6b"), controller="spin_fast", trail_size=0.18)
    fx["quiet_knife"] = melee("quiet_knife", c("#7a5cff"), radius=1.6, width=0.3, degrees=40)
    fx["duskcoat"] = effect("duskcoat", [glow([ball(1.3, (0, 0, 0), c("#2a2240", 0.5), 12, (1, 1.5, 1))],
                                              alpha=0.45)], "pulse",
                            [sparks(c("#3a2a5a", 0.8), rate=30, radius=0.5, size=(0.35, 0.05), speed=0.3, up=0.7,
                                    gravity=0.4, life=(0.5, 0.9), additive=False)], height=0.8)
    # Pemmet.
    fx["tar_hop"] = effect("tar_hop", [glow([flat_ring(1.0, 0.05, c("#4a3a55"), y=-0.5)], alpha=0.7)], "grow",
                           [sparks(c("#2a2233", 0.95), rate=35, radius=0.35, size=(0.2, 0.05), speed=0.8, up=1.5,
                                   gravity=-6, life=(0.3, 0.5), additive=False)], height=0.5)
    pot = [lathe([(0, 0), (0.2, 0.02), (0.26, 0.14), (0.2, 0.3), (0.14, 0.34), (0, 0.34)], (0, -0.17, 0),
                 "#a0703a", 10)]
    pot += [cone((0, 0, 0), (0.4 * math.sin(math.radians(a)), 0.12, 0.4 * math.cos(math.radians(a))), 0.07,
                 "#c6a46a", segments=4) for a in range(0, 360, 45)]
    pot += [cone((0, 0.15, 0), (0, 0.4, 0), 0.07, "#c6a46a", segments=4)]
    fx["burr_pot"] = effect("burr_pot", [solid(pot), glow([ball(0.12, (0, 0.2, 0.18), c("#ff5e3a"), 6)])], "spin",
                            [shadow(0.3)], height=0.2)
    fx["spade_shove"] = node("spade_shove", [sparks(c("#a0703a"), burst=24, speed=3, up=2.5, gravity=-8,
                                                    life=(0.3, 0.6), additive=False)], [
        node("Lift", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/swipe"}},
                                          glow([swipe(1.4, 0.5, 70, c("#e8c888"))], alpha=0.9)])],
             position=(0, 0.5, 0))])
    gnat = [box((0.6, 0.45, 0.6), (0, 0, 0), "#a0703a", 0.06), box((0.66, 0.08, 0.66), (0, 0.24, 0), "#7a5028", 0.03),
            rod((0, 0.05, 0.2), (0, 0.05, 0.55), 0.14, "#5a4030"),
            ball(0.14, (0, 0.05, 0.58), "#2a2233", 6)]
    gnat += [rod((x, -0.2, z), (x * 1.5, -0.55, z * 1.5), 0.06, "#5a4030") for x, z in ((0.2, 0.2), (-0.2, 0.2),
                                                                                    (0.2, -0.2), (-0.2, -0.2))]
    fx["gnat_box"] = effect("gnat_box", [solid(gnat)], None,
                            [shadow(0.45), sparks(c("#2a2233", 0.9), rate=14, radius=0.3, size=(0.07, 0.05),
                                                  speed=0.6, up=0.6, gravity=0.0, life=(0.6, 1.2), additive=False)],
                            children=[node("Gnats", None, [node("Anim", [
                                {"type": "Animator", "fields": {"controller": "effects/spin"}},
                                solid([ball(0.08, (0.4 * math.cos(a), 0.1 * math.sin(3 * a), 0.4 * math.sin(a)),
                                            "#2a2233", 5) for a in [i * 1.05 for i in range(6)]], outline=0)])],
                                          position=(0, 1.0, 0))], height=0.58)
    # Krundle.
    fx["grudge_run"] = effect("grudge_run", [glow([ball(1.2, (0, 0, 0), c("#ff5a3a", 0.5), 12, (1, 1.4, 1))],
                                                  alpha=0.3)], "pulse",
                              [sparks(c("#ff8a3d"), rate=40, radius=0.5, size=(0.25, 0.02), speed=0.5, up=1.4,
                                      gravity=0.5, life=(0.3, 0.6)),
                               sparks(c("#c8b8a0", 0.8), rate=20, radius=0.4, size=(0.35, 0.1), speed=0.6, up=0.4,
                                      gravity=0.3, life=(0.4, 0.7), additive=False, seed=3)], height=0.8)
    fx["millstone"] = projectile("millstone", [part("Cylinder", (1.0, 0.36, 1.0), (0, 0, 0), "#9a9aa6", (0, 0, 90),
                                                    segments=14),
                                               part("Cylinder", (0.3, 0.4, 0.3), (0, 0, 0), "#6e6e7a", (0, 0, 90),
                                                    segments=8)],
                                 c("#c8b8a0"), controller="roll", height=0.5, trail_size=0.35)
    fx["bedrock_slam"] = effect("bedrock_slam", [
        glow([flat_ring(3.0, 0.14, c("#ff8a3d"), y=0)], alpha=0.8),
        solid([box((0.35, 0.3, 0.35), (1.1 * math.cos(a), 0.05, 1.1 * math.sin(a)), "#8a7a6a", 0.05,
                   (20, math.degrees(a), 15)) for a in [i * 0.9 for i in range(7)]])], "grow",
        [sparks(c("#c8b8a0", 0.9), burst=30, radius=1.0, size=(0.4, 0.1), speed=2.0, up=2.0, gravity=-5,
                life=(0.4, 0.8), additive=False)], height=0.05)
    fx["slate_skin"] = effect("slate_skin", [
        solid([box((0.5, 0.6, 0.1), (0.62 * math.sin(a), 0.1 * (i % 2), 0.62 * math.cos(a)), "#6e7a86", 0.04,
                   (0, math.degrees(a), 0)) for i, a in enumerate([j * math.pi / 3 for j in range(6)])]),
        glow([ball(1.5, (0, 0, 0), c("#9ab0c8", 0.4), 12, (1, 1.4, 1))], alpha=0.25)], "spin", height=0.85)
    # Fennowy.
    fx["tumble"] = effect("tumble", [solid([ball(0.18, (0.5 * math.cos(a), 0.2, 0.5 * math.sin(a)), "#ffd23f", 5)
                                            for a in [i * 1.26 for i in range(5)]], outline=0.015)], "spin_fast",
                          [sparks(c("#e8dcc4", 0.8), rate=30, radius=0.4, size=(0.3, 0.05), speed=0.6, up=0.3,
                                  gravity=0.2, life=(0.3, 0.5), additive=False)], height=1.6)
    fx["bank_shot"] = projectile("bank_shot", [ball(0.42, (0, 0, 0), "#3a8fd6", 12),
                                               part("Torus", (0.44, 0, 0), (0, 0, 0), "#ffd23f", rounding=0.04,
                                                    segments=14)],
                                 c("#ffd23f"), controller="tumble", height=0.6)
    club_profile = [(0, 0), (0.05, 0.03), (0.045, 0.24), (0.12, 0.5), (0.09, 0.68), (0, 0.74)]
    fx["homing_club"] = projectile("homing_club", [lathe(club_profile, (0, 0, -0.37), "#ff5e7a", 10, True,
                                                         rotation=(90, 0, 0))],
                                   c("#ff9ab0"), controller="spin_fast", height=0.8)
    fx["plate_spin"] = effect("plate_spin", [
        solid([part("Cylinder", (0.45, 0.05, 0.45), (1.0 * math.sin(a), 0.1 * math.cos(2 * a), 1.0 * math.cos(a)),
                    "#f4f0e8", (12, 0, 0), segments=14) for a in [i * math.pi / 3 for i in range(6)]] +
              [part("Cylinder", (0.25, 0.06, 0.25), (1.0 * math.sin(a), 0.1 * math.cos(2 * a) + 0.01,
                                                    1.0 * math.cos(a)), "#3a8fd6", (12, 0, 0), segments=10)
               for a in [i * math.pi / 3 for i in range(6)]]),
        glow([flat_ring(2.0, 0.03, c("#ffd23f"), y=0)], alpha=0.6)], "spin_fast", height=0.9)
    # Maudrin.
    fx["fizz_draught"] = effect("fizz_draught", [glow([flat_ring(1.0, 0.05, c("#7dff8a"), y=-0.5)], alpha=0.7)],
                                "pulse", [sparks(c("#b8ffbf"), rate=40, radius=0.45, size=(0.14, 0.04), speed=0.2,
                                                 up=1.8, gravity=1.5, life=(0.4, 0.8))], height=0.5)
    flask = [lathe([(0, 0), (0.14, 0.03), (0.19, 0.16), (0.14, 0.3), (0.05, 0.36), (0.05, 0.46), (0, 0.46)],
                   (0, -0.23, 0), "#7dff8a", 10),
             part("Cylinder", (0.11, 0.08, 0.11), (0, 0.25, 0), "#8a6a48", segments=6)]
    fx["lobbed_flask"] = projectile("lobbed_flask", flask, c("#b8ffbf"), controller="tumble", height=0.9)
    fx["leech_ladle"] = node("leech_ladle", [sparks(c("#ff4d6a"), burst=18, speed=2.5, up=1.5, gravity=1.0,
                                                    life=(0.4, 0.8))], [
        node("Lift", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/swipe"}},
                                          glow([swipe(1.4, 0.5, 100, c("#ff4d6a"))], alpha=0.85)],
                                 [node("Ladle", [solid([rod((0, 0, 0.1), (0, 0, 1.2), 0.06, "#8a6a48"),
                                                        ball(0.36, (0, 0, 1.35), "#b0b8c0", 10, (1, 0.5, 1))])])])],
             position=(0, 0.7, 0))])
    fx["clean_vapour"] = effect("clean_vapour", [
        glow([ball(1.6, (0, 0, 0), c("#f0f6ff", 0.5), 10, (1, 0.55, 1)),
              ball(1.1, (0.7, 0.1, 0.3), c("#e0eef8", 0.5), 10, (1, 0.6, 1)),
              ball(1.2, (-0.6, 0.05, -0.4), c("#e8f4ff", 0.5), 10, (1, 0.6, 1)),
              ball(0.9, (0.1, 0.35, -0.7), c("#ffffff", 0.5), 10, (1, 0.6, 1))], alpha=0.6)], "pulse",
        [sparks(c("#ffffff", 0.7), rate=16, radius=1.2, size=(0.5, 0.8), speed=0.3, up=0.4, gravity=0.1,
                life=(0.8, 1.4), additive=False, end=[1, 1, 1, 0])], height=0.5)
    # The lantern hangs the same way all through its flight, whichever way its object turns.
    fx["lantern_toss"]["children"][0]["components"] = [{"type": "StaticRotation"}]
    return fx


IMPACT_COLOURS = {
    "longstep": ("#ffd166", "#ffe9b0"), "drawn_needle": ("#ffd166", "#ffffff"), "crosscut": ("#ffe9b0", "#ffd166"),
    "answering_guard": ("#bfe6ff", "#ffd166"), "to_the_light": ("#ffe27a", "#ffb84d"),
    "lantern_toss": ("#ffb84d", "#ffe27a"), "moth_pull": ("#fff3b0", "#e8dcc4"), "shutter": ("#ffb84d", "#2b2b33"),
    "mooring_line": ("#bfe6ff", "#c9a46a"), "gaff": ("#3fc1e0", "#bfe6ff"), "oar_sweep": ("#3fc1e0", "#bfe6ff"),
    "drop_anchor": ("#3fc1e0", "#5a6a7a"), "flicker": ("#b9a6ff", "#7a5cff"), "nettle_dart": ("#c6ff6b", "#4a6a2a"),
    "quiet_knife": ("#b9a6ff", "#ff4d6a"), "duskcoat": ("#7a5cff", "#2a2240"), "tar_hop": ("#4a3a55", "#2a2233"),
    "burr_pot": ("#ff8a3d", "#c6a46a"), "spade_shove": ("#e8c888", "#a0703a"), "gnat_box": ("#ffd166", "#2a2233"),
    "grudge_run": ("#ff8a3d", "#c8b8a0"), "millstone": ("#c8b8a0", "#9a9aa6"), "bedrock_slam": ("#ff8a3d", "#8a7a6a"),
    "slate_skin": ("#9ab0c8", "#6e7a86"), "tumble": ("#ffd23f", "#e8dcc4"), "bank_shot": ("#ffd23f", "#3a8fd6"),
    "homing_club": ("#ff5e7a", "#ffd23f"), "plate_spin": ("#ffd23f", "#f4f0e8"), "fizz_draught": ("#7dff8a", "#b8ffbf"),
    "lobbed_flask": ("#7dff8a", "#b8ffbf"), "leech_ladle": ("#ff4d6a", "#ff9ab0"),
    "clean_vapour": ("#ffffff", "#e0eef8"),
}

# Which aim look each ability shows while it is aimed, and how far it reaches in metres.
AIMS = {
    "longstep": ("line", 4), "drawn_needle": ("line", 9), "crosscut": ("cone", 1.6), "answering_guard": ("circle", 1.2),
    "to_the_light": ("circle", 1.0), "lantern_toss": ("arc", 6), "moth_pull": ("line", 7), "shutter": ("line", 2),
    "mooring_line": ("line", 8), "gaff": ("line", 8), "oar_sweep": ("cone", 2.0), "drop_anchor": ("circle", 1.0),
    "flicker": ("line", 4), "nettle_dart": ("line", 9), "quiet_knife": ("cone", 1.8), "duskcoat": ("circle", 1.0),
    "tar_hop": ("line", 4), "burr_pot": ("arc", 5), "spade_shove": ("cone", 1.6), "gnat_box": ("circle", 1.2),
    "grudge_run": ("line", 5), "millstone": ("line", 10), "bedrock_slam": ("circle", 3.0), "slate_skin": ("circle", 1.0),
    "tumble": ("line", 4), "bank_shot": ("line", 10), "homing_club": ("line", 7), "plate_spin": ("circle", 1.4),
    "fizz_draught": ("circle", 1.0), "lobbed_flask": ("arc", 7), "leech_ladle": ("cone", 1.6),
    "clean_vapour": ("circle", 2.0),
}

AIM_WHITE = [1, 1, 1, 0.55]


def fan_polygon(radius, degrees, steps=12):
    points = [(0.0, 0.0)]
    for i in range(steps + 1):
        a = math.radians(-degrees / 2 + degrees * i / steps)
        points.append((math.sin(a) * radius, math.cos(a) * radius))
    return [r3(p) for p in points]


def aim_looks():
    """The four aim looks. Each lies on the ground with its reach along +z, one metre long, and is scaled by the
    indicator to the ability's reach; "Line" and "Marker" are what the indicators move."""
    line = {"type": "LineRenderer", "fields": {"points": [[0, 0.06, 0.5], [0, 0.06, 1]], "width": 0.32,
                                               "colour": AIM_WHITE}}
    marker = node("Marker", [glow([flat_ring(0.8, 0.045, [1, 1, 1, 1], y=0.05), disc(0.7, [1, 1, 1, 0.25], y=0.04)],
                                  alpha=0.8)], position=(0, 0, 1))
    return {
        "line": node("line", [line], [marker]),
        "cone": node("cone", None, [node("Fan", [glow([part("Extrusion", (1, 1, 0.02), (0, 0.05, 0), [1, 1, 1, 1],
                                                             (90, 0, 0), profile=fan_polygon(1, 70))], alpha=0.35)]),
                                    node("Edge", [{"type": "LineRenderer", "fields": {
                                        "points": [[round(math.sin(math.radians(a)), 3), 0.07,
                                                    round(math.cos(math.radians(a)), 3)] for a in range(-35, 36, 7)],
                                        "width": 0.08, "colour": [1, 1, 1, 0.8]}}])]),
        "circle": node("circle", None, [node("Marker", [glow([flat_ring(2.0, 0.05, [1, 1, 1, 1], y=0.05),
                                                               disc(1.95, [1, 1, 1, 0.2], y=0.04)], alpha=0.7)])]),
        "arc": node("arc", [{"type": "LineRenderer", "fields": {"points": arc_points(1), "width": 0.14,
                                                                "colour": AIM_WHITE, "flat": False}}],
                    [node("Marker", [glow([flat_ring(1.4, 0.05, [1, 1, 1, 1], y=0.05),
                                           disc(1.35, [1, 1, 1, 0.25], y=0.04)], alpha=0.75)], position=(0, 0, 1))]),
    }


def arc_points(reach):
    return [[0, round(0.06 + 0.35 * reach * t * (1 - t), 3), round(reach * t, 3)] for t in [i / 12 for i in range(13)]]


def aim_for(name, look, reach, colour):
    """An ability's aim: its look stretched to the reach and tinted with the ability's colour. Lines and arcs keep
    their width and put their "Marker" at the reach; cones and circles are scaled to it."""
    tint = colour[:3] + [1]
    result = {"template": f"effects/aim/{look}.json", "name": f"{name}_aim"}
    if look == "line":
        result["overrides"] = {
            "": {"LineRenderer": {"colour": colour[:3] + [0.55], "points": [[0, 0.06, 0.5], [0, 0.06, reach]]}},
            "Marker": {"position": [0, 0, reach], "MeshRenderer": {"properties": {"tint": tint, "alpha": 0.8}}}}
    elif look == "arc":
        result["overrides"] = {
            "": {"LineRenderer": {"colour": colour[:3] + [0.6], "points": arc_points(reach)}},
            "Marker": {"position": [0, 0, reach], "MeshRenderer": {"properties": {"tint": tint, "alpha": 0.8}}}}
    elif look == "cone":
        result["scale"] = [reach, 1, reach]
        result["overrides"] = {"Fan": {"MeshRenderer": {"properties": {"tint": tint, "alpha": 0.35}}},
                               "Edge": {"LineRenderer": {"colour": colour[:3] + [0.85]}}}
    else:
        result["scale"] = [reach, 1, reach]
        result["overrides"] = {"Marker": {"MeshRenderer": {"properties": {"tint": tint, "alpha": 0.7}}}}
    return result


# ---------------------------------------------------------------------------------------------------------------
# The looks of states on heroes (haste, stun, burns), of the objects abilities leave behind, and of the objects
# of the modes (bomb, revive points, pick-ups, the death circle). The death circle is one metre in radius: its
# view scales it on x and z to the circle's radius.
# ---------------------------------------------------------------------------------------------------------------


def gem(colour, emblem):
    return [ball(0.5, (0, 0, 0), colour, 6, (1, 1.3, 1))] + emblem


def pickup(name, colour, emblem, turn=None):
    turn = turn or {"type": "Rotate", "fields": {"rotationSpeed": 45}}
    return node(name, [shadow(0.3, 0.3), sparks(rgb(colour), rate=6, radius=0.3, size=(0.12, 0), speed=0.1, up=0.8,
                                                gravity=0.3, life=(0.5, 0.9))],
                [node("Lift", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/bob"}},
                                                   solid(gem(colour, emblem), outline=0.03),
                                                   glow([ball(0.9, (0, 0, 0), rgb(colour, 0.3), 10)], alpha=0.3)])],
                      position=(0, 0.75, 0)),
                 node("Base", [turn, glow([flat_ring(0.9, 0.04, rgb(colour), y=0.03)] +
                                          [box((0.12, 0.02, 0.05), (0.45 * math.cos(a), 0.04, 0.45 * math.sin(a)),
                                               rgb(colour), 0.01, (0, -math.degrees(a), 0))
                                           for a in (0, 2.09, 4.19)], alpha=0.6)])])


def status_effects():
    c = rgb
    fx = {}
    fx["haste"] = effect("haste", [glow([flat_ring(0.9, 0.04, c("#5ee0ff"), y=-0.55)], alpha=0.7)], "spin",
                         [sparks(c("#aef3ff"), rate=30, radius=0.4, size=(0.12, 0), speed=0.2, up=0.5, gravity=0.8,
                                 life=(0.2, 0.4))], height=0.6)
    fx["might"] = effect("might", [glow([ball(1.2, (0, 0, 0), c("#ff4d4d", 0.4), 12, (1, 1.4, 1))], alpha=0.25)],
                         "pulse", [sparks(c("#ff8a6a"), rate=22, radius=0.45, size=(0.16, 0), speed=0.2, up=1.2,
                                          gravity=0.6, life=(0.3, 0.6))], height=0.8)
    fx["fury"] = effect("fury", [glow([flat_ring(1.1, 0.06, c("#ff5a3a"), y=-0.75)], alpha=0.7)], "pulse",
                        [sparks(c("#ff5a3a"), rate=35, radius=0.45, size=(0.2, 0), speed=0.4, up=1.6, gravity=0.5,
                                life=(0.3, 0.6))], height=0.8)
    fx["stunned"] = node("stunned", None, [node("Anim", [
        {"type": "Animator", "fields": {"controller": "effects/spin_fast"}},
        solid([part("Extrusion", (1, 1, 0.05), (0.32 * math.cos(a), 0, 0.32 * math.sin(a)), "#ffd23f",
                     (0, math.degrees(a), 0), profile=[r3((0.1 * math.sin(k * math.pi / 5) * (1 if k % 2 == 0 else
                                                                                                  0.45),
                                                           0.1 * math.cos(k * math.pi / 5) * (1 if k % 2 == 0 else
                                                                                                0.45)))
                                                       for k in range(10)])
               for a in [i * 2.09 for i in range(3)]], outline=0.012)], position=(0, 1.85, 0))])
    fx["rooted"] = effect("rooted", [solid([cone((0.4 * math.cos(a), 0, 0.4 * math.sin(a)),
                                                 (0.3 * math.cos(a + 0.4), 0.45, 0.3 * math.sin(a + 0.4)), 0.14,
                                                 "#6a8a3a", segments=5) for a in [i * 1.05 for i in range(6)]] +
                                          [flat_ring(0.95, 0.06, "#5a4030", y=0.02)])], None, height=0.0)
    fx["tarred"] = effect("tarred", [solid([ball(0.9, (0, 0, 0), "#2a2233", 10, (1, 0.08, 1))], outline=0.01)], None,
                          [sparks(c("#2a2233", 0.9), rate=10, radius=0.3, size=(0.12, 0.05), speed=0.05, up=0.1,
                                  gravity=-3, life=(0.4, 0.6), additive=False)], height=0.02)
    fx["tar_patch"] = effect("tar_patch", [solid([ball(1.9, (0, 0, 0), "#2a2233", 12, (1, 0.06, 1)),
                                                  ball(1.0, (0.6, 0.01, 0.35), "#2a2233", 10, (1, 0.08, 1)),
                                                  ball(0.9, (-0.7, 0.01, -0.25), "#2a2233", 10, (1, 0.08, 1)),
                                                  ball(0.24, (0.25, 0.05, -0.35), "#4a3a55", 6, (1, 0.5, 1)),
                                                  ball(0.18, (-0.35, 0.05, 0.4), "#4a3a55", 6, (1, 0.5, 1))],
                                                 outline=0.015)], None,
                             [sparks(c("#4a3a55"), rate=5, radius=0.8, size=(0.16, 0.02), speed=0.05, up=0.3,
                                     gravity=0.2, life=(0.5, 1.0), additive=False)], height=0.02)
    fx["shoved"] = effect("shoved", [], None, [sparks(c("#e8dcc4", 0.8), rate=30, radius=0.3, size=(0.35, 0.05),
                                                      speed=0.5, up=0.3, gravity=0.1, life=(0.3, 0.5),
                                                      additive=False)], height=0.2)
    fx["knock_back"] = effect("knock_back", [glow([flat_ring(1.2, 0.06, c("#ffffff"), y=0)], alpha=0.7)], "grow",
                              [sparks(c("#e8dcc4", 0.8), burst=14, radius=0.3, size=(0.35, 0.05), speed=1.5, up=0.4,
                                      gravity=0.1, life=(0.3, 0.5), additive=False)], height=0.3)
    fx["rubble"] = effect("rubble", [solid([box((0.3, 0.22, 0.3), (0.5 * math.cos(a), 0, 0.5 * math.sin(a)),
                                                "#8a7a6a", 0.05, (15, math.degrees(a) * 2, 10))
                                            for a in [i * 1.25 for i in range(5)]])], None,
                          [sparks(c("#c8b8a0", 0.8), burst=12, radius=0.6, size=(0.3, 0.05), speed=1.0, up=1.0,
                                  gravity=-4, life=(0.4, 0.7), additive=False)], height=0.1)
    fx["nettle_burn"] = effect("nettle_burn", [], None,
                               [sparks(c("#c6ff6b"), rate=20, radius=0.4, size=(0.16, 0.02), speed=0.15, up=0.9,
                                       gravity=0.4, life=(0.4, 0.8))], height=0.8)
    fx["ember_burn"] = effect("ember_burn", [], None,
                              [sparks(c("#ff8a3d"), rate=30, radius=0.35, size=(0.22, 0.0), speed=0.15, up=1.4,
                                      gravity=0.8, life=(0.3, 0.6), end=[1, 0.2, 0.1, 0]),
                               sparks(c("#5a4a4a", 0.6), rate=8, radius=0.3, size=(0.25, 0.4), speed=0.1, up=1.0,
                                      gravity=0.5, life=(0.6, 1.0), additive=False, seed=5)], height=0.6)
    fx["dusk_strike"] = effect("dusk_strike", [glow([swipe(1.1, 0.35, 90, c("#7a5cff"))], alpha=0.8)], "swipe",
                               [sparks(c("#b9a6ff"), burst=12, speed=2, life=(0.2, 0.4))], height=0.8)
    fx["moth_drag"] = effect("moth_drag", [solid([box((0.16, 0.02, 0.1), (0.5 * math.cos(a), 0.1 * math.sin(2 * a),
                                                                         0.5 * math.sin(a)), "#e8dcc4", 0.01,
                                                      (0, math.degrees(a), 30)) for a in [i * 1.57 for i in range(4)]],
                                                 outline=0.01)], "spin_fast",
                             [sparks(c("#fff3b0"), rate=20, radius=0.5, size=(0.12, 0), speed=0.2, up=0.4,
                                     gravity=0.1, life=(0.3, 0.6))], height=1.0)
    fx["lantern_lit"] = effect("lantern_lit", [
        solid([box((0.34, 0.4, 0.34), (0, 0, 0), "#2b2b33", 0.05), cone((0, 0.2, 0), (0, 0.42, 0), 0.4, "#2b2b33")]),
        glow([ball(0.3, (0, 0, 0), c("#fff3b0"), 10), ball(1.4, (0, 0, 0), c("#ffd166", 0.3), 12)], alpha=0.5)],
        "pulse", [shadow(0.3), sparks(c("#ffe27a"), rate=10, radius=0.3, size=(0.12, 0), speed=0.2, up=0.8,
                                      gravity=0.4, life=(0.5, 1.0))], height=0.25)
    fx["lantern_glow"] = effect("lantern_glow", [glow([disc(3.2, c("#ffe27a", 0.5), y=0.02),
                                                       flat_ring(3.3, 0.05, c("#ffb84d"), y=0.03)], alpha=0.35)],
                                "pulse", height=0.0)
    fx["gnat"] = projectile("gnat", [ball(0.14, (0, 0, 0), "#2a2233", 6)], c("#4a4055"), controller="spin_fast",
                            glow_parts=[box((0.22, 0.02, 0.08), (side * 0.1, 0.06, 0), c("#e0f0ff"), 0.01,
                                            (0, 0, side * 20)) for side in (-1, 1)], height=0.8, trail_size=0.1)
    fx["flask_splash"] = impact("flask_splash", c("#7dff8a"), c("#b8ffbf"), count=34, speed=4.5, size=0.34)
    fx["burr_burst"] = impact("burr_burst", c("#ff8a3d"), c("#c6a46a"), count=30, speed=5, size=0.28)
    fx["bedrock_blast"] = effect("bedrock_blast", [
        glow([flat_ring(4.2, 0.2, c("#ff8a3d"), y=0), disc(4.0, c("#ffd0a0", 0.4), y=-0.01)], alpha=0.8)], "flash",
        [sparks(c("#c8b8a0", 0.9), burst=36, radius=1.4, size=(0.45, 0.1), speed=2.5, up=2.5, gravity=-5,
                life=(0.4, 0.9), additive=False)], height=0.05)
    fx["spawn"] = node("spawn", [sparks(c("#ffffff"), burst=30, radius=0.5, size=(0.22, 0), speed=1.2, up=3.0,
                                        gravity=-1.0, life=(0.4, 0.8), end=[1, 0.9, 0.5, 0])], [
        node("Anim", [{"type": "Animator", "fields": {"controller": "effects/flash"}},
                      glow([part("Cylinder", (1.4, 2.2, 1.4), (0, 1.1, 0), c("#fff3b0"), segments=16)], alpha=0.5)]),
        node("Ring", [{"type": "Animator", "fields": {"controller": "effects/flash"}},
                      glow([flat_ring(1.6, 0.08, c("#ffffff"), y=0.04)], alpha=0.9)])])
    fx["bumper_push"] = impact("bumper_push", c("#ff5e7a"), c("#ffffff"), count=14, speed=3)
    # Objects of the modes.
    fx["revive_point"] = effect("revive_point", [
        glow([flat_ring(2.4, 0.07, c("#7dff8a"), y=0.04), disc(2.3, c("#7dff8a", 0.4), y=0.02)], alpha=0.45),
        solid([box((0.18, 0.55, 0.18), (0, 0.6, 0), "#7dff8a", 0.04), box((0.55, 0.18, 0.18), (0, 0.68, 0),
                                                                          "#7dff8a", 0.04)])], "bob",
        [sparks(c("#b8ffbf"), rate=14, radius=1.0, size=(0.14, 0), speed=0.1, up=1.0, gravity=0.5,
                life=(0.6, 1.1))], height=0.0)
    fx["powerup"] = pickup("powerup", "#ffd23f", [ball(0.22, (0, 0, 0.2), "#fff3b0", 6)],
                           {"type": "SpinObject", "fields": {"randomStart": True, "speed": 90, "yRotate": True,
                                                             "zRotate": False}})
    fx["pickup_haste"] = pickup("pickup_haste", "#5ee0ff", [cone((0, -0.05, 0.2), (0, 0.18, 0.34), 0.22, "#ffffff",
                                                                 segments=3)])
    fx["pickup_might"] = pickup("pickup_might", "#ff4d4d", [box((0.18, 0.18, 0.1), (0, 0, 0.24), "#ffffff", 0.04)])
    fx["pickup_mend"] = pickup("pickup_mend", "#7dff8a", [box((0.08, 0.26, 0.08), (0, 0, 0.25), "#ffffff", 0.02),
                                                          box((0.26, 0.08, 0.08), (0, 0, 0.25), "#ffffff", 0.02)])
    bomb = [ball(0.62, (0, 0, 0), "#2a2233", 12), part("Cylinder", (0.22, 0.12, 0.22), (0, 0.32, 0), "#5a5a66",
                                                       segments=8),
            rod((0, 0.36, 0), (0.08, 0.55, 0.04), 0.04, "#c9a46a"),
            ball(0.14, (-0.14, 0.12, 0.24), "#6a6a78", 6)]
    fx["bomb"] = node("bomb", [shadow(0.4), sparks(c("#ffd23f"), rate=25, size=(0.12, 0), speed=0.8, up=1.2,
                                                   gravity=-2, life=(0.2, 0.4))],
                      [node("Lift", None, [node("Anim", [solid(bomb, outline=0.03)])], position=(0, 0.36, 0)),
                       node("Fuse", [glow([ball(0.18, (0.08, 0.92, 0.04), c("#fff3b0"), 6)], alpha=0.9)])])
    fx["bomb_carried"] = node("bomb_carried", None, [
        node("Anim", [{"type": "Animator", "fields": {"controller": "effects/bob"}}, solid(bomb, outline=0.025)],
             position=(0, 2.3, 0), scale=(0.6, 0.6, 0.6)),
        node("Spark", [sparks(c("#ffd23f"), rate=20, size=(0.1, 0), speed=0.6, up=1.0, gravity=-2,
                              life=(0.2, 0.4))], position=(0, 2.65, 0))])
    fx["bomb_rooted"] = effect("bomb_rooted", [glow([flat_ring(1.5, 0.06, c("#ffd23f"), y=0.04)], alpha=0.8),
                                               glow([flat_ring(1.75, 0.03, c("#ffffff"), y=0.04)], alpha=0.5)],
                               "pulse", height=0.0)
    wall = part("Cylinder", (2.0, 3.0, 2.0), (0, 1.5, 0), c("#ff4da6", 0.35), segments=48)
    fx["death_circle"] = node("death_circle", [
        {"type": "DeathCircleShader", "fields": {"rendererReference": part_name, "scale": 2, "additionalRadius": 0}}
        for part_name in ("Wall", "Edge")], [
        node("Wall", [glow([wall], alpha=0.22)]),
        node("Edge", [glow([flat_ring(2.02, 0.012, c("#ff4da6"), y=0.04, segments=48)], alpha=0.9)])])
    # A landed lantern's glow sparkles in its thrower's colour.
    fx["lantern_glow"]["components"] = [{"type": "PlayerColorParticles"},
                                        sparks(c("#ffffff"), rate=12, radius=1.4, size=(0.14, 0), speed=0.15, up=0.9,
                                               gravity=0.4, life=(0.6, 1.1))] + fx["lantern_glow"].get("components", [])
    # A bursting hit shows on the ground exactly the circle its body covers, one metre authored.
    for name, colour in (("flask_splash", "#7dff8a"), ("burr_burst", "#ff8a3d"), ("bedrock_blast", "#ff8a3d")):
        fx[name].setdefault("children", []).append(
            node("Area", [{"type": "SizeToCircleCollider"}, glow([disc(2.0, c(colour, 0.35), y=0.02)], alpha=0.35)]))
    # The revive marker's cross always stands the same way, whichever way the point was made.
    fx["revive_point"]["children"][0]["components"] = [{"type": "ForceGlobalRotation",
                                                        "fields": {"rotation": [0, 0, 0]}}]
    return fx


# ---------------------------------------------------------------------------------------------------------------
# Arenas. Each theme has tiles one metre square, centred on their cell with the ground's top at height 0:
# "ground" and "ground_alt" (laid as a checker), "wall", "prop" (a small obstacle) and "brush". The furniture
# is shared by the themes. A map's static tiles are merged into a few meshes once placed.
# ---------------------------------------------------------------------------------------------------------------

THEMES = {
    # An orchard green: soft grass, low stone walls with turf on top, stumps, tall grass.
    "orchard": {"ground": "#9ccf7c", "ground_alt": "#94c876", "wall": "#b8b0a0", "wall_top": "#4f8f3f",
               "trim": "#8a8070", "prop": "#8a5a36", "prop_top": "#c8a070", "brush": "#4faa4a",
               "brush_tip": "#8ad060", "sky": "#9fd3ee"},
    # A fishing harbour: bleached planks, tarred timber walls with rope, barrels, reeds.
    "harbour": {"ground": "#d8c8a4", "ground_alt": "#cfbe98", "wall": "#6a5040", "wall_top": "#8a6a50",
                "trim": "#c9a46a", "prop": "#9a6a40", "prop_top": "#5a5a66", "brush": "#b8b050",
                "brush_tip": "#e0d890", "sky": "#a6d8f0"},
    # A sandstone quarry: warm dust, cut stone blocks, boulders, dry scrub.
    "quarry": {"ground": "#e0c49a", "ground_alt": "#d8bb8e", "wall": "#c08a5a", "wall_top": "#d8a878",
               "trim": "#9a6a44", "prop": "#a89a8a", "prop_top": "#c8bcac", "brush": "#8a9a4a",
               "brush_tip": "#c0c878", "sky": "#f0d8b0"},
}


def tile(name, parts, outline=0.0):
    return node(name, [renderer(parts, outline=outline, rim=0.2)])


def outside_parts(theme, p, alt=False):
    """The land beyond the walls: lower than the arena, with a little scenery on every other tile."""
    if theme == "orchard":
        parts = [box((1, 0.2, 1), (0, -0.3, 0), "#7fbf5f", 0.0)]
        if alt:
            parts += [ball(0.8, (0.1, 0.1, 0.05), "#5faa4a", 8, (1, 0.8, 1)), ball(0.5, (-0.25, 0.0, -0.2), "#6fba55",
                                                                                7),
                      ball(0.16, (0.2, 0.42, 0.25), "#ff7a9a", 5)]
        return parts
    if theme == "harbour":
        parts = [box((1, 0.2, 1), (0, -0.45, 0), "#3f9fd0", 0.0)]
        if alt:
            parts += [ball(0.5, (0.15, -0.34, 0.1), "#8fd6f0", 6, (1, 0.1, 0.3))]
        return parts
    parts = [box((1, 0.2, 1), (0, -0.3, 0), "#c8a878", 0.0)]
    if alt:
        parts += [ball(0.55, (0.1, -0.1, 0.1), p["prop"], 6, (1, 0.7, 0.9)), ball(0.3, (-0.25, -0.15, -0.2),
                                                                                 p["prop_top"], 5)]
    return parts


def theme_tiles(theme, p):
    tiles = {
        "ground": tile("ground", [box((1, 0.2, 1), (0, -0.1, 0), p["ground"], 0.0)]),
        "ground_alt": tile("ground_alt", [box((1, 0.2, 1), (0, -0.1, 0), p["ground_alt"], 0.0)]),
    }
    if theme == "harbour":
        for name in ("ground", "ground_alt"):
            colour = p[name]
            # Three planks a cell, told apart by their shade rather than by gaps, which would need rounded edges.
            shades = (colour, "#c9b68e" if name == "ground" else "#d6c7a2", colour)
            tiles[name] = tile(name, [box((0.334, 0.2, 1), (x, -0.1, 0), shade, 0.0)
                                      for x, shade in zip((-0.333, 0, 0.333), shades)])
    if theme == "orchard":
        wall = [box((1, 1.0, 1), (0, 0.5, 0), p["wall"], 0.04), box((1.04, 0.16, 1.04), (0, 1.06, 0), p["wall_top"],
                                                                    0.06),
                box((0.5, 0.3, 0.06), (-0.18, 0.35, 0.5), p["trim"], 0.03), box((0.4, 0.26, 0.06), (0.25, 0.72, 0.5),
                                                                                   p["trim"], 0.03)]
        # Hedge tufts on the turf, so that a long wall reads as a hedge row rather than a flat slab.
        wall += [ball(size, (x, 1.12, z), "#5a9a48" if (i % 2) else "#4a8a3c", 9, (1, 0.3, 1))
                 for i, (x, z, size) in enumerate([(-0.22, -0.18, 0.55), (0.26, 0.24, 0.4), (0.3, -0.32, 0.3)])]
        prop = [part("Cylinder", (0.7, 0.5, 0.7), (0, 0.25, 0), p["prop"], segments=9),
                part("Cylinder", (0.62, 0.04, 0.62), (0, 0.51, 0), p["prop_top"], segments=9),
                ball(0.5, (0.3, 0.2, 0.25), "#5faa4a", 7)]
        blades = [ball(1.0, (0, 0.05, 0), p["brush"], 8, (1, 0.35, 1))]
        blades += [cone((0.28 * math.cos(a) * r, 0.05, 0.28 * math.sin(a) * r),
                        (0.42 * math.cos(a) * r, 0.95 + 0.18 * ((i * 7) % 3), 0.42 * math.sin(a) * r), 0.3,
                        p["brush"] if i % 3 else p["brush_tip"], segments=5)
                   for i, (a, r) in enumerate([(k * 0.7, 0.35 + 0.65 * ((k * 5) % 4) / 3) for k in range(11)])]
    elif theme == "harbour":
        wall = [box((1, 1.1, 1), (0, 0.55, 0), p["wall"], 0.05), box((1.04, 0.1, 1.04), (0, 1.1, 0), p["wall_top"],
                                                                     0.03),
                box((1.03, 0.08, 1.03), (0, 0.78, 0), p["trim"], 0.03)]
        wall += [box((0.05, 1.0, 1.01), (x, 0.5, 0), "#54402f", 0.0) for x in (-0.17, 0.17)]
        wall += [box((1.01, 1.0, 0.05), (0, 0.5, z), "#54402f", 0.0) for z in (-0.17, 0.17)]
        prop = [lathe([(0, 0), (0.3, 0.0), (0.36, 0.35), (0.3, 0.7), (0, 0.7)], (0, 0, 0), p["prop"], 12),
                part("Torus", (0.74, 0, 0), (0, 0.2, 0), p["prop_top"], rounding=0.03, segments=12),
                part("Torus", (0.74, 0, 0), (0, 0.5, 0), p["prop_top"], rounding=0.03, segments=12)]
        blades = [rod((0.35 * math.cos(a) * r, 0, 0.35 * math.sin(a) * r),
                      (0.4 * math.cos(a) * r, 1.0 + 0.2 * ((i * 7) % 3), 0.4 * math.sin(a) * r), 0.08,
                      p["brush"], "Capsule", 5)
                  for i, (a, r) in enumerate([(k * 0.8, 0.3 + 0.7 * ((k * 5) % 4) / 3) for k in range(10)])]
        blades += [ball(0.14, (0.4 * math.cos(a) * r, 1.15, 0.4 * math.sin(a) * r), "#8a6a40", 5, (1, 2.2, 1))
                   for a, r in [(0.5, 0.8), (2.6, 0.6), (4.4, 0.9)]]
    else:
        wall = [box((1, 1.15, 1), (0, 0.575, 0), p["wall"], 0.06), box((1.02, 0.06, 1.02), (0, 0.6, 0), p["trim"],
                                                                       0.02),
                box((0.96, 0.1, 0.96), (0, 1.15, 0), p["wall_top"], 0.05)]
        prop = [ball(0.8, (0, 0.3, 0), p["prop"], 7, (1, 0.8, 0.9)), ball(0.45, (0.25, 0.55, -0.1), p["prop_top"], 6)]
        blades = [cone((0.3 * math.cos(a) * r, 0, 0.3 * math.sin(a) * r),
                       (0.42 * math.cos(a) * r, 0.7 + 0.15 * ((i * 7) % 3), 0.42 * math.sin(a) * r), 0.36,
                       p["brush"] if i % 2 else p["brush_tip"], segments=4)
                  for i, (a, r) in enumerate([(k * 1.1, 0.3 + 0.7 * ((k * 5) % 4) / 3) for k in range(8)])]
    for name, alt in (("outside", False), ("outside_alt", True)):
        base, *dressing = outside_parts(theme, p, alt)
        tiles[name] = node(name, [renderer([base], outline=0, rim=0.2)],
                           [node("Dressing", [renderer(dressing, outline=0.02)])] if dressing else None)
    tiles["wall"] = tile("wall", wall, outline=0.025)
    tiles["prop"] = tile("prop", prop, outline=0.025)
    tiles["brush"] = tile("brush", blades, outline=0.018)
    return tiles


MAP_TILE = 2.0


def offset(parts, dx, dz):
    moved = []
    for item in parts:
        item = dict(item)
        item["position"] = r3([item["position"][0] + dx, item["position"][1], item["position"][2] + dz])
        moved.append(item)
    return moved


def quarters(first, second=None):
    """A map tile of four one-metre cells, `second` on the diagonal."""
    second = second if second is not None else first
    return (offset(first, -0.5, -0.5) + offset(second, 0.5, -0.5) + offset(second, -0.5, 0.5) +
            offset(first, 0.5, 0.5))


def parts_of(template):
    return template["components"][0]["fields"]["parts"]


def floor_detail(theme, p, variant=0):
    """What lies scattered on some floor tiles, so that the ground reads as a place and not as a board: pebbles and
    cracks in the quarry, clover and flowers in the orchard, nail heads, a rope coil and a puddle on the docks."""
    if theme == "quarry" and variant == 1:
        return [ball(1.1, (0.1, 0.0, 0.1), "#d2b489", 8, (1, 0.03, 0.75)),
                ball(0.14, (0.5, 0.0, -0.3), p["prop_top"], 4, (1, 0.5, 1))]
    if theme == "quarry" and variant == 2:
        return [box((0.3, 0.08, 0.26), (-0.4, 0.02, -0.3), p["wall"], 0.02, (0, 20, 0)),
                box((0.2, 0.06, 0.18), (-0.12, 0.01, -0.42), p["wall_top"], 0.02, (0, -15, 0))]
    if theme == "quarry":
        return [ball(0.26, (-0.5, 0.0, 0.35), p["prop"], 5, (1, 0.45, 0.8)),
                ball(0.16, (-0.28, 0.0, 0.52), p["prop_top"], 4, (1, 0.5, 1)),
                ball(0.2, (0.55, 0.0, -0.4), p["prop"], 5, (1, 0.4, 1.2)),
                ball(0.12, (0.3, 0.0, 0.55), p["prop_top"], 4, (1, 0.5, 1))]
    if theme == "orchard" and variant == 1:
        return [ball(0.12, (x, 0.08, z), colour, 5) for x, z, colour in ((0.3, 0.2, "#ff6a5a"), (0.42, 0.3, "#ff6a5a"),
                                                                          (-0.4, -0.3, "#ffd84a"))] + [
            ball(0.2, (0.36, 0.0, 0.25), "#6fba55", 5, (1, 0.3, 1))]
    if theme == "orchard" and variant == 2:
        return [ball(0.9, (0.1, 0.0, 0.0), "#8cc46c", 8, (1, 0.03, 0.7))] + [
            cone((x, 0, z), (x * 1.1, 0.25, z * 1.1), 0.07, "#5faa4a", segments=4)
            for x, z in ((-0.5, 0.4), (-0.45, 0.5), (0.5, -0.45))]
    if theme == "orchard":
        parts = [ball(0.3, (x, 0.02, z), "#7cc05a", 6, (1, 0.35, 1)) for x, z in ((-0.5, 0.4), (-0.35, 0.55),
                                                                                   (0.45, -0.5))]
        parts += [ball(0.1, (x, 0.1, z), colour, 5) for x, z, colour in ((-0.45, 0.45, "#ffffff"),
                                                                          (0.5, -0.45, "#ffd84a"),
                                                                          (0.2, 0.3, "#ff8ab0"),
                                                                          (-0.1, -0.55, "#ffffff"))]
        parts += [cone((0.25 + 0.07 * k, 0, -0.1 + 0.05 * k), (0.27 + 0.1 * k, 0.22, -0.12 + 0.08 * k), 0.06,
                       "#5faa4a", segments=4) for k in range(3)]
        return parts
    if variant == 1:
        return [part("Torus", (0.5, 0, 0), (0.45, 0.03, 0.4), "#c9a46a", rounding=0.05, segments=12),
                part("Torus", (0.3, 0, 0), (0.45, 0.06, 0.4), "#b08a50", rounding=0.04, segments=10)]
    if variant == 2:
        return [ball(1.0, (-0.35, 0.0, -0.2), "#bcd7e2", 10, (1, 0.02, 0.6)),
                ball(0.5, (0.1, 0.0, 0.1), "#bcd7e2", 8, (1, 0.02, 0.8))]
    return [box((0.56, 0.02, 0.56), (0.4, 0.0, -0.4), "#6a6a74", 0.0, (0, 8, 0)),
            part("Torus", (0.14, 0, 0), (0.4, 0.015, -0.4), "#8a8a94", rounding=0.02, segments=8)] + [
        ball(0.05, (x, 0.0, z), "#6a5a48", 4, (1, 0.4, 1)) for x in (-0.66, 0.0) for z in (-0.6, 0.6)]


def scatter(count, seed):
    """`count` points spread evenly but unevenly looking over a two-metre tile, each with a number from 0 to 1."""
    points = []
    for k in range(count):
        u = ((k * 0.618034 + seed * 0.137) % 1.0) * 2 - 1
        v = ((k * 0.754878 + seed * 0.291) % 1.0) * 2 - 1
        points.append((0.88 * u, 0.88 * v, (k * 0.381966 + seed * 0.5) % 1.0))
    return points


def brush_patch(theme, p):
    """A two-metre tile of tall cover that a hero can stand in: dense enough to read as one patch from the camera,
    tall enough to reach a hero's shoulders, and never a grid of copies."""
    if theme == "orchard":
        parts = [ball(1.9, (0, 0.02, 0), "#3f8f3a", 8, (1, 0.12, 1))]
        for x, z, r in scatter(26, 1):
            lean = 0.25 * (r - 0.5)
            parts.append(cone((x, 0, z), (x + lean, 1.05 + 0.5 * r, z - lean), 0.22 + 0.1 * r,
                              p["brush"] if r < 0.6 else p["brush_tip"], segments=4))
        return parts
    if theme == "harbour":
        parts = [ball(1.9, (0, 0.02, 0), "#8a8a40", 8, (1, 0.1, 1))]
        for x, z, r in scatter(24, 2):
            top = 1.15 + 0.45 * r
            parts.append(rod((x, 0, z), (x + 0.12 * (r - 0.5), top, z), 0.07, p["brush"], "Cylinder", 4))
            if r > 0.55:
                parts.append(ball(0.12, (x + 0.12 * (r - 0.5), top - 0.1, z), "#7a5530", 5, (1, 2.4, 1)))
        for x, z, r in scatter(10, 5):
            parts.append(cone((x, 0, z), (x * 1.15, 0.7 + 0.3 * r, z * 1.15), 0.16, p["brush_tip"], segments=3))
        return parts
    parts = []
    for x, z, r in scatter(11, 3):
        size = 0.6 + 0.35 * r
        parts.append(ball(size, (x * 0.9, 0.3 + 0.35 * r, z * 0.9), p["brush"] if r < 0.55 else "#7a8a40", 6,
                          (1, 1.3, 1)))
    for x, z, r in scatter(12, 4):
        parts.append(cone((x, 0.3, z), (x * 1.1, 1.2 + 0.3 * r, z * 1.1), 0.14, p["brush_tip"], segments=3))
    return parts


def map_tiles(theme, p):
    """The tiles the maps name (`<theme>/floor`, `wall`, `pillar`) and the rest of the theme, two metres square."""
    small = theme_tiles(theme, p)
    result = {
        "floor": node("floor", [renderer(quarters(parts_of(small["ground"]), parts_of(small["ground_alt"])),
                                         outline=0, rim=0.2)]),
        "wall": node("wall", None, [node("Block", [small["wall"]["components"][0]], scale=(MAP_TILE, 0.75, MAP_TILE))]),
        "pillar": node("pillar", None, [node("Block", [small["prop"]["components"][0]], scale=(2.3, 2.0, 2.3))]),
        "brush": node("brush", [renderer(brush_patch(theme, p), outline=0.018)]),
    }
    for variant, name in enumerate(("floor_detail", "floor_detail_2", "floor_detail_3")):
        result[name] = node(name, [renderer(floor_detail(theme, p, variant), outline=0.012, rim=0.2)])
    plain = small["outside"]["components"][0]["fields"]["parts"]
    dressed = small["outside_alt"]
    dressing = dressed["children"][0]["components"][0]["fields"]["parts"] if "children" in dressed else []
    result["outside"] = node("outside", [renderer(quarters(plain), outline=0, rim=0.2)],
                             [node("Dressing", [renderer(offset(dressing, -0.5, 0.5), outline=0.02)])])
    return result


def furniture():
    c = rgb
    items = {}
    pad_ring = [flat_ring(1.6, 0.1, "#5a5a78", y=0.06), disc(1.5, "#3a3a58", y=0.05, height=0.1)]
    items["teleport_pad"] = node("teleport_pad", [solid(pad_ring),
                                                  sparks(c("#b98aff"), rate=16, radius=0.6, size=(0.14, 0), speed=0.1,
                                                         up=1.5, gravity=0.6, life=(0.5, 0.9))], [
        node("Anim", [{"type": "Animator", "fields": {"controller": "effects/spin"}},
                      glow([disc(1.3, c("#b98aff", 0.8), y=0.12, height=0.02)] +
                           [box((0.12, 0.03, 0.4), (0.45 * math.cos(a), 0.13, 0.45 * math.sin(a)), c("#ffffff"), 0.01,
                                (0, -math.degrees(a), 0)) for a in [i * 1.57 for i in range(4)]], alpha=0.85)]),
        node("Flash", [{"type": "Animator", "fields": {"controller": "effects/teleport"}},
                       glow([flat_ring(1.5, 0.07, c("#efe2ff", 0.95), y=0.12)], alpha=0.95)])])
    gate = [box((0.16, 1.3, 0.16), (-0.5, 0.65, 0), "#5a5a66", 0.04), box((0.16, 1.3, 0.16), (0.5, 0.65, 0),
                                                                          "#5a5a66", 0.04),
            box((1.16, 0.12, 0.16), (0, 1.3, 0), "#5a5a66", 0.04)]
    items["one_way_gate"] = node("one_way_gate", [solid(gate)], [
        node("Panel", [glow([box((0.86, 1.15, 0.04), (0, 0.62, 0), c("#bfffc8", 0.5), 0.01)], alpha=0.35)]),
        node("Arrows", [glow([part("Extrusion", (1, 1, 0.03), (0, 0.03, z), c("#7dff8a"), (90, 0, 0),
                                   profile=[(-0.3, -0.1), (0, 0.12), (0.3, -0.1), (0.3, 0.02), (0, 0.24),
                                            (-0.3, 0.02)]) for z in (-0.45, 0.35)], alpha=0.85)])])
    for team, colour in (("ember", "#ff6a3d"), ("tide", "#3d9bff")):
        frame = [box((0.2, 1.5, 0.3), (-0.55, 0.75, 0), "#5a4a4a", 0.05), box((0.2, 1.5, 0.3), (0.55, 0.75, 0),
                                                                              "#5a4a4a", 0.05),
                 box((1.3, 0.22, 0.32), (0, 1.5, 0), colour, 0.06), ball(0.22, (0, 1.5, 0.16), "#ffffff", 8)]
        items[f"door_{team}"] = node(f"door_{team}", [solid(frame)], [
            node("Panel", [glow([box((0.9, 1.38, 0.06), (0, 0.69, 0), c(colour, 0.6), 0.02)], alpha=0.45)])])
    items["bumper"] = node("bumper", [solid([part("Cylinder", (1.0, 0.3, 1.0), (0, 0.15, 0), "#5a5a66", segments=14)]),
                                      shadow(0.55)], [
        node("Anim", [{"type": "Animator", "fields": {"controller": "effects/pulse"}},
                      solid([ball(0.9, (0, 0.45, 0), "#ff5e7a", 14, (1, 0.7, 1)),
                             part("Torus", (0.95, 0, 0), (0, 0.4, 0), "#ffffff", rounding=0.06, segments=16),
                             ball(0.3, (0, 0.7, 0), "#ffd0d8", 8, (1, 0.5, 1))])])])
    belt = [box((1, 0.1, 1), (0, 0.05, 0), "#4a4a58", 0.02), box((0.1, 0.16, 1), (-0.47, 0.08, 0), "#ffd23f", 0.02),
            box((0.1, 0.16, 1), (0.47, 0.08, 0), "#ffd23f", 0.02)]
    items["conveyor"] = node("conveyor", [solid(belt, outline=0.015)], [
        node("Anim", [{"type": "Animator", "fields": {"controller": "effects/slide"}},
                      glow([part("Extrusion", (1, 1, 0.02), (0, 0.11, z), c("#ffffff"), (90, 0, 0),
                                 profile=[(-0.25, -0.08), (0, 0.1), (0.25, -0.08), (0.25, 0.02), (0, 0.2),
                                          (-0.25, 0.02)]) for z in (-0.25, 0.25)], alpha=0.6)])])
    items["embers"] = node("embers", [solid([ball(0.3, (0.3 * math.cos(a) * r, 0.03, 0.3 * math.sin(a) * r),
                                                "#3a2a2a", 5, (1, 0.4, 1)) for a, r in
                                           [(k * 0.9, 0.5 + ((k * 3) % 5) / 5) for k in range(8)]], outline=0.01),
                                    sparks(c("#ff8a3d"), rate=10, radius=0.45, size=(0.14, 0), speed=0.1, up=1.2,
                                           gravity=0.5, life=(0.4, 0.8), end=[1, 0.2, 0.1, 0])], [
        node("Glow", [glow([ball(0.2, (0.3 * math.cos(a) * r, 0.06, 0.3 * math.sin(a) * r), c("#ff8a3d"), 5,
                                 (1, 0.5, 1)) for a, r in [(k * 1.3, 0.4 + ((k * 7) % 5) / 5) for k in range(6)]] +
                           [disc(0.95, c("#ff5a3a", 0.4), y=0.02)], alpha=0.7)])])
    items["bomb_site"] = node("bomb_site", None, [
        node("Ring", [glow([flat_ring(6.0, 0.12, c("#ffd23f"), y=0.04, segments=40),
                            disc(5.9, c("#ffd23f", 0.35), y=0.02, segments=40)], alpha=0.35)]),
        node("Mark", [solid([box((0.5, 0.06, 2.4), (0, 0.04, 0), "#ffd23f", 0.02, (0, 45, 0)),
                             box((0.5, 0.06, 2.4), (0, 0.04, 0), "#ffd23f", 0.02, (0, -45, 0))], outline=0.0)])])
    items["spawn_pad"] = node("spawn_pad", [renderer([disc(1.3, "#ffffff", y=0.03, height=0.06),
                                                      flat_ring(1.4, 0.06, "#ffffff", y=0.06)], outline=0.015,
                                                     tint=[0.9, 0.9, 0.9, 1])])
    items["crate"] = node("crate", [solid([box((0.9, 0.9, 0.9), (0, 0.45, 0), "#c08a50", 0.05),
                                           box((0.94, 0.12, 0.94), (0, 0.08, 0), "#8a5a30", 0.03),
                                           box((0.94, 0.12, 0.94), (0, 0.82, 0), "#8a5a30", 0.03),
                                           box((0.12, 0.12, 1.2), (0, 0.45, 0), "#8a5a30", 0.03, (0, 0, 0)),
                                           box((0.92, 0.12, 0.12), (0, 0.45, 0.46), "#8a5a30", 0.03, (0, 0, 45)),
                                           box((0.92, 0.12, 0.12), (0, 0.45, -0.46), "#8a5a30", 0.03, (0, 0, -45)),
                                           ball(0.3, (0, 0.92, 0), "#ffd23f", 6, (1, 0.3, 1))]), shadow(0.6)])
    # What blocks goes from view when the mode switches its collider off.
    for name in ("one_way_gate", "door_ember", "door_tide", "bumper"):
        items[name]["components"] = list(items[name].get("components", [])) + [{"type": "DestroyStaticWhenDisabled"}]
    return items


# The furniture's views, named as the maps name the furniture's assets.
FURNITURE_NAMES = {"teleport_pad": "pad", "one_way_gate": "gate", "door_ember": "door-ember", "door_tide": "door-tide",
                   "bumper": "bumper", "conveyor": "conveyor", "embers": "embers", "bomb_site": "bomb-site",
                   "spawn_pad": "spawn-pad"}

# The characters of the gallery's sample arena.
TILE_CHARACTERS = {
    ".": "floor", "#": "wall", "~": "outside", "o": "pillar", "\"": "brush", "T": "furniture/pad",
    "^": "furniture/gate", "E": "furniture/door-ember", "W": "furniture/door-tide",
    "B": "furniture/bumper", "=": "furniture/conveyor", "*": "furniture/embers", "S": "furniture/bomb-site",
    "P": "furniture/spawn-pad",
}


# ---------------------------------------------------------------------------------------------------------------
# The gallery: every hero walking through its clips, every effect, the arena pieces.
# ---------------------------------------------------------------------------------------------------------------

TEAM_COLOURS = [[0.2, 0.55, 1.0, 1], [1.0, 0.32, 0.28, 1]]


HERO_ABILITIES = {
    "tarvick": ["longstep", "drawn_needle", "crosscut", "answering_guard"],
    "yssolin": ["to_the_light", "lantern_toss", "moth_pull", "shutter"],
    "oolmara": ["mooring_line", "gaff", "oar_sweep", "drop_anchor"],
    "sivrel": ["flicker", "nettle_dart", "quiet_knife", "duskcoat"],
    "pemmet": ["tar_hop", "burr_pot", "spade_shove", "gnat_box"],
    "krundle": ["grudge_run", "millstone", "bedrock_slam", "slate_skin"],
    "fennowy": ["tumble", "bank_shot", "homing_club", "plate_spin"],
    "maudrin": ["fizz_draught", "lobbed_flask", "leech_ladle", "clean_vapour"],
}


def fnv1a(text):
    """The animator's state-name hash: 32-bit FNV-1a."""
    value = 2166136261
    for byte in text.encode():
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def ability_states(assets, ability):
    """The active states of an ability's graph, from its entry state on."""
    by_guid = {a["guid"]: a for a in assets}
    found, open_states = [], [ability.get("behavior")]
    while open_states:
        guid = open_states.pop(0)
        state = by_guid.get(guid)
        if state is None or state.get("class") != "AbilityActiveState" or guid in found:
            continue
        found.append(guid)
        open_states += [step.get("state") for step in state.get("next", [])]
    return found


def time_guards():
    """The seconds of every time transition the heroes share, by GUID."""
    import yaml
    with open(os.path.join(CONTENT, "heroes", "shared.yaml")) as source:
        assets = yaml.safe_load(source)["assets"]
    return {a["guid"]: float(a["seconds"]) for a in assets if a.get("class") == "TimeTransition"}


def state_seconds(state, guards):
    """How long an active state lasts when only time ends it: its earliest timed way out; none when something else
    (a release, a spent pool, a target gone) can end it too."""
    ways = [step.get("transition") for step in state.get("next", [])]
    if not ways or any(way not in guards for way in ways):
        return None
    return min(guards[way] for way in ways)


# An ability a little longer than its clip plays the clip stretched over it; a much longer one plays the clip at its
# own pace and then lets the hero stand, run or be hit until it ends, rather than holding the clip's last pose.
STRETCH_AT_MOST = 2.0


def ability_animations(hero):
    """The hero's ability animation table: each active state of the ability in slot i plays Ability<i>, fading in
    over the any-state transition's time, the later states of an ability going on where the earlier ones left off;
    each Ability<i> state maps back to the slot's entry state. Read from the hero's authored abilities."""
    import yaml
    with open(os.path.join(CONTENT, "heroes", f"{hero}.yaml")) as source:
        assets = yaml.safe_load(source)["assets"]
    guards = time_guards()
    by_guid = {a["guid"]: a for a in assets}
    body = next(a for a in assets if a.get("class") == "CharacterData")
    clips = {c["name"]: c for c in hero_clips()}
    keys, values, hash_keys, hash_values = [], [], [], []
    for slot, guid in enumerate(body.get("initialAbilities", [])[:4]):
        name = f"Ability{slot}"
        length = clips[name]["length"]
        states = ability_states(assets, by_guid.get(guid, {}))
        seconds = [state_seconds(by_guid[state], guards) for state in states]
        total = sum(seconds) if all(t is not None for t in seconds) else None
        stretched = total is not None and total <= length * STRETCH_AT_MOST
        duration = max(length, total) if stretched else length
        offset = 0.0
        for state, lasts in zip(states, seconds):
            exit_info = {"exitTimeInSeconds": 0, "transitionDuration": 0, "targetState": 0}
            if not stretched:
                exit_info = {"exitTimeInSeconds": round(length, 3), "transitionDuration": 0.15,
                             "targetState": fnv1a("Idle")}
            keys.append(state)
            values.append({"offsetInSeconds": round(offset, 3), "hasExitTime": not stretched,
                           "exitTimeInfo": exit_info, "animationDurationInSeconds": round(duration, 3),
                           "transitionDurationInSeconds": 0.06, "stateHash": fnv1a(name),
                           "triggerName": f"ability{slot}"})
            offset += lasts or 0.0
        if states:
            hash_keys.append(fnv1a(name))
            hash_values.append(states[0])
    return {"bakedData": {"stateDictionary": {"serializedKeys": keys, "serializedValues": values},
                          "stateHashDictionary": {"serializedKeys": hash_keys, "serializedValues": hash_values}}}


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


# ---------------------------------------------------------------------------------------------------------------
# Ability demo clips: a small looping scene, far below the arena, that its own camera draws into a texture. One
# clip on the demo's root drives the hero's rig, the effect's flight and the target's flinch, so they stay in step.
# ---------------------------------------------------------------------------------------------------------------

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


# The layer of each view's root, as the simulation's layers name them (Default, Hero, Projectile, Shield, Area,
# Ring): the bake gives it to the objects whose content names no layer of their own.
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


def main():
    hero_models = heroes()
    for name, template in hero_models.items():
        write(f"models/heroes/{name}.json", {"name": template["name"], "layer": LAYERS["Hero"],
                                             **{k: v for k, v in template.items() if k != "name"}})
    write("models/animations/hero.json", hero_controller())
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
    for hero, abilities in HERO_ABILITIES.items():
        for slot, ability in enumerate(abilities):
            write(f"models/animations/demos/{ability}.json", demo_controller(ability, slot))
            write(f"models/demos/{ability}.json", demo_template(ability, hero, slot))
    for theme in THEMES:
        write(f"scenes/art_arena_{theme}.json", arena_scene(theme, list(hero_models)))


if __name__ == "__main__":
    main()
