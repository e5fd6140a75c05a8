"""The arenas' tiles and furniture. Each theme has tiles one metre square, centred on their cell with the ground's top
at height 0: "ground" and "ground_alt" (laid as a checker), "wall", "prop" (a small obstacle) and "brush". The
furniture is shared by the themes. A map's static tiles are merged into a few meshes once placed."""
import math

from look.shapes import ball, box, cone, lathe, node, part, r3, renderer, rgb, rod
from look.effects import disc, flat_ring, glow, shadow, solid, sparks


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
            # Foam, a pair of tarred mooring posts standing out of the water, and a buoy bobbing beside them, so
            # that the open water past the quay reads as a harbour and not as a blue floor.
            parts += [ball(0.5, (0.15, -0.34, 0.1), "#8fd6f0", 6, (1, 0.1, 0.3)),
                      part("Cylinder", (0.2, 1.1, 0.2), (-0.3, -0.0, -0.25), "#5a4030", segments=8),
                      part("Cylinder", (0.16, 0.8, 0.16), (-0.08, -0.15, -0.38), "#6a5040", segments=8),
                      part("Cylinder", (0.24, 0.04, 0.24), (-0.3, 0.56, -0.25), "#8a6a50", segments=8),
                      ball(0.3, (0.3, -0.3, 0.3), "#e8463a", 8),
                      part("Cylinder", (0.3, 0.06, 0.3), (0.3, -0.24, 0.3), "#ffffff", segments=10)]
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
        # The top is a deck of tarred planks, each of its own shade, butted end to end at staggered joints, so
        # that the long tops of the outer walls read as a quay and not as a flat board.
        wall += [box((0.3, 0.03, length), (x, 1.16, z), shade, 0.0)
                 for x, shade, pieces in zip((-0.34, 0, 0.34), ("#7a5c44", "#94745a", "#846650"),
                                             (((-0.26, 0.5), (0.25, 0.52)), ((-0.36, 0.3), (0.15, 0.72)),
                                              ((-0.1, 0.82), (0.41, 0.2))))
                 for z, length in pieces]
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
                box((0.96, 0.1, 0.96), (0, 1.15, 0), p["trim"], 0.05)]
        # The top is laid of cut blocks of a few shades with dark joints between them, chipped here and there, so
        # that the outer walls read as dressed stone and not as a flat slab.
        wall += [box((0.46, 0.08, 0.46), (x, 1.2, z), shade, 0.03)
                 for (x, z), shade in zip(((-0.24, -0.24), (0.24, -0.24), (-0.24, 0.24), (0.24, 0.24)),
                                          (p["wall_top"], "#c99a6a", "#e2b486", "#d0a070"))]
        wall += [ball(0.12, (0.3, 1.25, -0.32), p["prop"], 5, (1, 0.5, 1)),
                 ball(0.08, (-0.12, 1.24, 0.36), p["prop_top"], 4, (1, 0.5, 1))]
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


def site_letter(letter):
    """The bars of a bomb site's letter, flat on the ground, upright on screen: the screen's up is the world's +x and
    its right the world's +z."""
    def bar(u0, v0, u1, v1, width=0.42):
        length = math.hypot(u1 - u0, v1 - v0)
        yaw = -math.degrees(math.atan2(u1 - u0, v1 - v0))
        return box((length + width * 0.6, 0.06, width), ((v0 + v1) / 2, 0.05, (u0 + u1) / 2), "#ffd23f", 0.02,
                   (0, yaw, 0))
    if letter == "A":
        return [bar(-0.9, -1.2, 0, 1.2), bar(0.9, -1.2, 0, 1.2), bar(-0.45, -0.2, 0.45, -0.2)]
    return [bar(-0.7, -1.2, -0.7, 1.2), bar(-0.7, 1.2, 0.35, 1.2), bar(-0.7, 0, 0.4, 0), bar(-0.7, -1.2, 0.45, -1.2),
            bar(0.35, 1.2, 0.75, 0.6), bar(0.75, 0.6, 0.4, 0), bar(0.4, 0, 0.8, -0.6), bar(0.8, -0.6, 0.45, -1.2)]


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
        # The site's letter, as its screen-edge arrow names it; the arena keeps the one its site is called by.
        node("Mark A", [solid(site_letter("A"), outline=0.0)], active=False),
        node("Mark B", [solid(site_letter("B"), outline=0.0)], active=False)])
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
