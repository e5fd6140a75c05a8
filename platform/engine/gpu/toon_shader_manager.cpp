/*
 * Works out the widths and opacities that governed materials draw with, replacing settings that
 * are not finite by neutral values.
 */
#include "platform/engine/gpu/toon_shader_manager.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// An infinite or NaN opacity counts as fully opaque.
float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 1.0f;
}
} // namespace

bool ToonShaderManager::Governs(Shading shading) const {
    return std::ranges::find(materials, shading) != materials.end();
}

float ToonShaderManager::OutlineWidth(float materialWidth, bool orthographic) const {
    // The negated comparison makes a NaN width yield 0 too, which `materialWidth <= 0` would let
    // through.
    if (!enableOutline || !(materialWidth > 0)) return 0;
    const float scale = orthographic ? orthographicOutlineWidth : perspectiveOutlineWidth;
    return std::isfinite(scale) ? std::max(0.0f, materialWidth * scale) : materialWidth;
}

float ToonShaderManager::DiffuseOpacity() const {
    return enableTransparency ? Unit(diffuseTransparency) : 1.0f;
}

float ToonShaderManager::OutlineOpacity() const {
    return enableTransparency ? Unit(outlineTransparency) : 1.0f;
}

} // namespace engine
