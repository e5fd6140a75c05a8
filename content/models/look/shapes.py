"""Building blocks of every look: colours, mesh parts, renderers and scene nodes, and writing a template
beside the content."""
import json
import math
import os


CONTENT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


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
