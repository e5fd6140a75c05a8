"""The ability effects and their impacts. An effect's moving parts sit on a child "Anim" whose own animator turns,
pulses or grows it; particles are born at the root and stay in the world. Glowing parts are unlit and see-through."""
import math

from look.shapes import ball, box, cone, lathe, node, part, r3, renderer, rgb, rod
from look.hero_animation import cond, move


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
    # An afterimage: while its bool "emit" is held from outside, it leaves a copy of itself every 0.06 s; a copy
    # starts still, fades and removes itself.
    "afterimage": {
        "parameters": [{"name": "emit", "type": "Bool", "defaultValue": 0}],
        "layers": [{"name": "Base", "defaultState": "Fade",
                    "states": [{"name": "Fade", "clip": "Fade"}, {"name": "Emit", "clip": "Emit"}],
                    "transitions": [move("Fade", "Emit", [cond("emit")], duration=0),
                                    move("Emit", "Fade", [cond("emit", "IfNot")], duration=0)]}],
        "clips": [{"name": "Fade", "length": 0.36, "loop": False,
                   "curves": [{"path": "", "property": "MeshRenderer.properties.alpha",
                               "keys": [{"time": 0, "value": 0.6}, {"time": 0.36, "value": 0}]},
                              {"path": "", "property": "scale.x", "keys": [{"time": 0, "value": 1},
                                                                           {"time": 0.36, "value": 0.7}]},
                              {"path": "", "property": "scale.z", "keys": [{"time": 0, "value": 1},
                                                                           {"time": 0.36, "value": 0.7}]}],
                   "events": [{"time": 0.35, "name": "Destroy"}]},
                  {"name": "Emit", "length": 0.06, "loop": True,
                   "curves": [{"path": "", "property": "MeshRenderer.properties.alpha",
                               "keys": [{"time": 0, "value": 0}, {"time": 0.06, "value": 0}]}],
                   "events": [{"time": 0.03, "name": "Instantiate"}]}]},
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


def afterimage(parts):
    """A mark that the effect leaves on the ground behind it as it moves: copies of it stay put and fade."""
    return node("Afterimage", [glow(parts, alpha=0),
                               {"type": "Animator", "fields": {"controller": "effects/afterimage"}},
                               {"type": "InstantiateCallback"}, {"type": "DestroyCallback"}])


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
                                    radius=0.35, life=(0.2, 0.4)),
                             {"type": "SetAnimatorBool",
                              "fields": {"animator": "Afterimage", "paramName": "emit", "value": True}}],
                            [afterimage([flat_ring(0.95, 0.06, c("#ffd166")), disc(0.7, c("#ffe9b0", 0.5))])])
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
