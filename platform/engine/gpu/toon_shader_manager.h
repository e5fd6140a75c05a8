#pragma once

#include "platform/engine/gpu/material.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine {

/// The settings of the toon program, authored once for the whole game and handed to the renderer, which applies
/// them to every draw whose shading is one of `materials`. Widths and offsets scale or shift what each material
/// asks for, so that a camera's projection can be tuned without touching the materials: a perspective view
/// needs thinner hulls than the far orthographic card camera.
struct ToonShaderManager {
    std::vector<Shading> materials{Shading::Toon}; ///< The shadings these settings govern.
    bool enableOutline = true;                     ///< Off: no material governed here draws its outline.
    float perspectiveOutlineWidth = 1;             ///< Times the material's outline width, perspective cameras.
    float orthographicOutlineWidth = 1;            ///< The same for orthographic cameras.
    /// Depth shifts in clip space (fractions of the depth range, positive away from the camera) that keep a hull
    /// behind its surface and a surface in front of the scenery it stands on.
    float perspectiveOutlineZOffset = 0;
    float perspectiveDiffuseZOffset = 0;
    float orthographicOutlineZOffset = 0;
    float orthographicDiffuseZOffset = 0;
    glm::vec4 outlineColor{1, 1, 1, 1}; ///< Multiplies each material's outline colour.
    float diffuseModifier = 1;          ///< Multiplies the lit colour of the surface.
    bool enableTransparency = false;    ///< On: surfaces and outlines draw see-through by the two below.
    float diffuseTransparency = 1;      ///< Opacity of the surface, 0 to 1.
    float outlineTransparency = 1;      ///< Opacity of the outline, 0 to 1.

    /// Whether these settings govern a material of `shading`.
    [[nodiscard]] bool Governs(Shading shading) const;
    /// The outline width a governed material of `materialWidth` draws with under `projection`; 0 for none.
    [[nodiscard]] float OutlineWidth(float materialWidth, bool orthographic) const;
    /// The surface opacity a governed material draws with (1 unless transparency is on).
    [[nodiscard]] float DiffuseOpacity() const;
    [[nodiscard]] float OutlineOpacity() const;
};

} // namespace engine
