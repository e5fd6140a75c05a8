/*
 * Picks one of a hero's four materials by its type and builds the opaque and see-through materials
 * that serve as defaults.
 */
#include "client/match/views/hero_materials.h"

#include <stdexcept>
#include <string>

namespace client {

const engine::Material& HeroMaterials::GetMaterial(Type type) const {
    switch (type) {
    case Type::GameDiffuse:
        return gameDiffuse;
    case Type::GameTransparent:
        return gameTransparent;
    case Type::MenuDiffuse:
        return menuDiffuse;
    case Type::MenuTransparent:
        return menuTransparent;
    }
    // Reached only by a number cast to the enum from outside 0 to 3, since each named case
    // returns: 7 gives "Unsupported type: 7".
    throw std::logic_error("Unsupported type: " + std::to_string(static_cast<std::int32_t>(type)));
}

engine::Material HeroMaterials::Opaque(float outlineWidth, float rim) {
    engine::Material material;
    material.outlineWidth = outlineWidth;
    material.rim = rim;
    return material;
}

engine::Material HeroMaterials::SeeThrough(float opacity) {
    engine::Material material;
    material.colour.w = opacity;
    material.transparent = true;
    material.rim = 0.35f;
    return material;
}

} // namespace client
