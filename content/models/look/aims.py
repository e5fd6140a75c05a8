"""The aim markers drawn under a hero while an ability is held, one look per shape of reach."""
import math

from look.shapes import node, part, r3
from look.effects import disc, flat_ring, glow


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
