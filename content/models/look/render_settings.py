"""Settings of the renderer that hold for the whole game: the toon program's outline and surface tuning, and the
programs compiled while the game loads, so that the first hero, wall of light or marker drawn does not stall a
frame."""
from look.shapes import node


def toon_settings():
    """The toon program's settings (`engine::ToonShaderManager`): the materials' own widths under both projections,
    and outlines a hair behind their surface, so that a hull never flickers through the figure it rims."""
    return {"materials": ["Toon"], "enableOutline": True, "perspectiveOutlineWidth": 1.0,
            "orthographicOutlineWidth": 1.0, "perspectiveOutlineZOffset": 0.00002, "perspectiveDiffuseZOffset": 0,
            "orthographicOutlineZOffset": 0.00002, "orthographicDiffuseZOffset": 0, "outlineColor": [1, 1, 1, 1],
            "diffuseModifier": 1.0, "enableTransparency": False, "diffuseTransparency": 1, "outlineTransparency": 1}


def render_settings():
    """`models/render_settings`: made by each program that draws the game as it loads, and kept across scenes."""
    return node("Render settings", [
        {"type": "ToonShading", "fields": {"manager": toon_settings()}},
        {"type": "WarmUpShaders", "fields": {"shaderVariantCollection": ["Toon", "Unlit", "Spawn"]}}])
