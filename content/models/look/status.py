"""The looks of states on heroes (haste, stun, burns), of the objects abilities leave behind, and of the objects
of the modes (bomb, revive points, pick-ups, the death circle). The death circle is one metre in radius: its
view scales it on x and z to the circle's radius."""
import math

from look.shapes import ball, box, cone, node, part, r3, renderer, rgb, rod
from look.effects import disc, effect, flat_ring, glow, impact, projectile, shadow, solid, sparks, swipe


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
    # The wall's program climbs its bands with the effect's clock; the match's spawn effect takes the wall by its
    # shading and the other marks as its floor, and fades them all in the player's colour, peaking as the hero
    # appears.
    fx["spawn"] = node("spawn", [sparks(c("#ffffff"), burst=30, radius=0.5, size=(0.22, 0), speed=1.2, up=3.0,
                                        gravity=-1.0, life=(0.4, 0.8), end=[1, 0.9, 0.5, 0])], [
        node("Wall", [renderer([part("Cylinder", (1.4, 2.4, 1.4), (0, 1.2, 0), c("#ffffff"), segments=24)],
                               outline=0, shading="Spawn", transparent=True, rim=0)]),
        node("Ring", [glow([flat_ring(1.6, 0.08, c("#ffffff"), y=0.04)], alpha=0.95)]),
        node("Glow", [glow([disc(1.5, c("#ffffff"), y=0.02, height=0.01)], alpha=0.35)])])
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
    # A bomb on the ground stands in a pulsing yellow ring under a tall beam of light and a bobbing arrow, so that
    # a dropped bomb reads from across the arena; the marker shows only while nobody carries it.
    marker = node("Pickup", None, [
        node("Ring", [{"type": "Animator", "fields": {"controller": "effects/pulse"}},
                      glow([flat_ring(2.2, 0.1, c("#ffd23f"), y=0.05, segments=28),
                            disc(2.1, c("#ffd23f", 0.3), y=0.03, segments=28)], alpha=0.7)]),
        node("Beam", [glow([part("Cylinder", (0.5, 6.0, 0.5), (0, 3.0, 0), c("#ffe27a", 0.4), segments=12)],
                           alpha=0.3)]),
        node("Pointer", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/bob"}},
                                             solid([cone((0, 0.5, 0), (0, -0.1, 0), 0.5, "#ffd23f", segments=4)],
                                                   outline=0.03)])],
             position=(0, 2.2, 0))])
    fx["bomb"] = node("bomb", [shadow(0.4), sparks(c("#ffd23f"), rate=25, size=(0.12, 0), speed=0.8, up=1.2,
                                                   gravity=-2, life=(0.2, 0.4)),
                               {"type": "BombView", "fields": {"defaultState": "Lift", "pickupIndicator": "Pickup"}}],
                      [node("Lift", None, [node("Anim", [solid(bomb, outline=0.03)])], position=(0, 0.36, 0)),
                       node("Fuse", [glow([ball(0.18, (0.08, 0.92, 0.04), c("#fff3b0"), 6)], alpha=0.9)]),
                       marker])
    # The bob animates its own object's height, so the marker's lift over the carrier's head sits on a parent. The
    # bomb rides high above the name and health bar, and the carrier stands in a ring of the sites' yellow, so that
    # who has it reads from across the arena.
    fx["bomb_carried"] = node("bomb_carried", None, [
        node("Lift", None, [node("Anim", [{"type": "Animator", "fields": {"controller": "effects/bob"}},
                                          solid(bomb, outline=0.025)])],
             position=(0, 2.7, 0), scale=(1.0, 1.0, 1.0)),
        node("Spark", [sparks(c("#ffd23f"), rate=20, size=(0.1, 0), speed=0.6, up=1.0, gravity=-2,
                              life=(0.2, 0.4))], position=(0, 3.3, 0)),
        node("CarrierRing", [glow([flat_ring(1.7, 0.09, c("#ffd23f"), y=0.04, segments=28),
                                   disc(1.65, c("#ffd23f", 0.35), y=0.02, segments=28)], alpha=0.55)])])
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
