#pragma once

#include "platform/engine/gpu/material_inputs.h"
#include "platform/engine/gpu/texture.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string_view>

namespace engine {

enum class Shading : std::uint8_t {
    Toon,  ///< Two light bands, a sky-and-ground ambient and a rim, for figures and scenery.
    Unlit, ///< Colour and texture as they are, for effects, signs and markers.
    /// A see-through wall of light whose bands climb the mesh (in its own metres) as the input
    /// "timeSinceShaderStart" (seconds) runs, tinted by the input colour "runtimeTint" (its alpha fades the whole
    /// wall); nothing shows while the clock is negative. Always blended.
    Spawn,
};

/// The inputs the programs read, with the value a draw gets when neither its material nor its properties set
/// them. Toon and unlit read `DiffuseColour`, unlit and the spawn wall `RuntimeTint`, the wall `ShaderTime`.
namespace inputs {
inline constexpr std::string_view DiffuseColour = "_DiffuseChx";       ///< Colour multiplying the surface; white.
inline constexpr std::string_view ShaderTime = "timeSinceShaderStart"; ///< Float, seconds; -1.
inline constexpr std::string_view RuntimeTint = "runtimeTint";         ///< Colour multiplying it; white.
} // namespace inputs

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
    float rim = 0.3f;        ///< Strength of the rim light, 0 to 1; toon only.
    MaterialInputs inputs{}; ///< Named values its program reads (see `inputs`).

    bool operator==(const Material&) const = default;
};

/// What one draw adds to its material: a hit flash, a team tint, a fade. An alpha below 1 draws the mesh in
/// the transparent pass (without outline) whatever its material says.
struct DrawProperties {
    glm::vec4 tint{1, 1, 1, 1}; ///< Multiplies the material colour.
    float alpha = 1;            ///< 0 (invisible) to 1.
    float flash = 0;            ///< 0 to 1: how far the colour is pushed to `flashColour`.
    glm::vec3 flashColour{1, 1, 1};
    MaterialInputs inputs{}; ///< Overrides the material's inputs of the same names for this draw only.

    bool operator==(const DrawProperties&) const = default;
};

} // namespace engine
