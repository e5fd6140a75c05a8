"""The heroes, all on one rig. The root carries the animator and the shadow; "Rig" is what the clips move (bob, fall);
"Rig/Hips" holds body and head in one mesh, the arms and the team-coloured "team" part; the legs hang from
"Rig". Forward is +z, the right hand is on +x."""
from look.shapes import ball, box, cone, lathe, node, part, renderer, rgb, rod
from look.effects import disc, glow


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
        {"type": "CharacterMaterialSwapper", "fields": {"materials": hero_materials(b), "renderers": BODY}},
    ], [node("Rig", None, [hips] + legs, scale=(b.scale, b.scale, b.scale)), local_marker()])


# The renderers a hero's looks dress: the whole body, not the local player's marker.
BODY = ["Rig/Hips", "Rig/Hips/Arm L", "Rig/Hips/Arm R", "Rig/Hips/team", "Rig/Leg L", "Rig/Leg R"]


def mix(a, b, t):
    return [round(x + (y - x) * t, 3) for x, y in zip(a, b)]


def hero_materials(b):
    """A hero's four looks. Its outline is the dark ink tinted with its trousers, so that each figure keeps its own
    silhouette; the menus stand it close to the camera, with a finer line and a brighter rim."""
    ink = mix(rgb(DARK), rgb(b.trousers), 0.3)[:3] + [1.0]

    def opaque(outline, rim):
        return {"shading": "Toon", "colour": [1, 1, 1, 1], "outlineWidth": outline, "outlineColour": ink,
                "transparent": False, "rim": rim}

    def see_through(opacity):
        return {"shading": "Toon", "colour": [1, 1, 1, opacity], "outlineWidth": 0, "transparent": True,
                "rim": 0.35}

    return {"gameDiffuse": opaque(0.028, 0.35), "gameTransparent": see_through(0.4),
            "menuDiffuse": opaque(0.022, 0.5), "menuTransparent": see_through(0.45)}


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
