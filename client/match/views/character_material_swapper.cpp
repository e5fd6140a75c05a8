#include "client/match/views/character_material_swapper.h"

#include "platform/engine/scene/object.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace client {

float HeroMaterials::AlphaOf(Type type) {
    switch (type) {
    case Type::GameDiffuse:
    case Type::MenuDiffuse:
        return 1.0f;
    case Type::GameTransparent:
    case Type::MenuTransparent:
        return 0.4f;
    }
    throw std::invalid_argument("Unsupported type: " + std::to_string(static_cast<int>(type)));
}

void CharacterMaterialSwapper::OnCreate() {
    if (renderers.empty())
        for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            renderers.emplace_back(renderer);
    Swap(HeroMaterials::Type::GameDiffuse);
}

void CharacterMaterialSwapper::Swap(HeroMaterials::Type type) {
    const float alpha = HeroMaterials::AlphaOf(type);
    type_ = type;
    for (auto& handle : renderers)
        if (engine::MeshRenderer* renderer = handle.Get()) renderer->properties.alpha = alpha;
}

void CharacterMaterialSwapper::SetDiffuseColor(glm::vec4 colour) {
    for (auto& handle : renderers)
        if (engine::MeshRenderer* renderer = handle.Get()) {
            renderer->properties.flash = std::clamp(colour.w, 0.0f, 1.0f);
            renderer->properties.flashColour = glm::vec3(colour);
        }
}

} // namespace client
