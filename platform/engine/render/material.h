#pragma once

#include "platform/engine/render/texture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

enum class Shading : std::uint8_t {
    Toon,  ///< Two light bands, a sky-and-ground ambient and a rim, for figures and scenery.
    Unlit, ///< Colour and texture as they are, for effects, signs and markers.
};

/// How a mesh looks. Materials are plain values: share one between many draws, and vary a single draw with
/// `DrawProperties` instead of making a new material.
struct Material {
    Shading shading = Shading::Toon;
    glm::vec4 colour{1, 1, 1, 1};                     ///< Multiplies the vertex colours and the texture.
    std::shared_ptr<const Texture> texture = nullptr; ///< Optional; sampled with the mesh's uv.
    float outlineWidth = 0;                           ///< Metres; 0 for none. Drawn as an inverted hull.
    glm::vec4 outlineColour{0.16f, 0.12f, 0.2f, 1};
    bool transparent = false; ///< Blended and drawn after the opaque world, farthest first.
    bool doubleSided = false;
    float rim = 0.3f; ///< Strength of the rim light, 0 to 1; toon only.
};

/// What one draw adds to its material: a hit flash, a team tint, a fade. An alpha below 1 draws the mesh in
/// the transparent pass (without outline) whatever its material says.
struct DrawProperties {
    glm::vec4 tint{1, 1, 1, 1}; ///< Multiplies the material colour.
    float alpha = 1;            ///< 0 (invisible) to 1.
    float flash = 0;            ///< 0 to 1: how far the colour is pushed to `flashColour`.
    glm::vec3 flashColour{1, 1, 1};
};

} // namespace engine
