#include "client/match/views/character_material_swapper.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"

#include <algorithm>

namespace client {

void CharacterMaterialSwapper::OnCreate() {
    if (renderers.empty())
        for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->material.shading == engine::Shading::Toon) renderers.emplace_back(renderer);
    Swap(HeroMaterials::Type::GameDiffuse);
}

engine::Material& CharacterMaterialSwapper::Instance(HeroMaterials::Type type) {
    const engine::Material& shared = materials.GetMaterial(type);
    std::optional<engine::Material>& copy = instancedMaterials_.at(static_cast<std::size_t>(type));
    if (!copy) copy = shared;
    return *copy;
}

const engine::Material& CharacterMaterialSwapper::GetInstance(HeroMaterials::Type type) {
    return Instance(type);
}

void CharacterMaterialSwapper::Swap(HeroMaterials::Type type) {
    static_cast<void>(Instance(type));
    // The heroes' views ask for their look every frame; only a change redresses them.
    if (dressed_ && type == type_) return;
    type_ = type;
    Dress();
}

void CharacterMaterialSwapper::Dress() {
    const engine::Material& worn = Instance(type_);
    for (auto& handle : renderers)
        if (engine::MeshRenderer* renderer = handle.Get()) renderer->material = worn;
    dressed_ = true;
}

void CharacterMaterialSwapper::SetDiffuseColor(glm::vec4 colour) {
    engine::Material& worn = Instance(type_);
    if (worn.inputs.Colour(engine::inputs::DiffuseColour, glm::vec4(-1)) == colour) return;
    worn.inputs.SetColour(engine::inputs::DiffuseColour, colour);
    for (auto& handle : renderers)
        if (engine::MeshRenderer* renderer = handle.Get())
            renderer->material.inputs.SetColour(engine::inputs::DiffuseColour, colour);
}

void CharacterMaterialSwapper::LateUpdate() {
    if (!skinOverride) return;
    bool changed = false;
    for (std::optional<engine::Material>& copy : instancedMaterials_)
        if (copy && copy->texture != skinOverride) {
            copy->texture = skinOverride;
            changed = true;
        }
    if (changed) Dress();
}

int CharacterMaterialSwapper::InstanceCount() const {
    return static_cast<int>(
        std::ranges::count_if(instancedMaterials_, [](const auto& copy) { return copy.has_value(); }));
}

void RegisterHeroMaterials() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<CharacterMaterialSwapper>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
