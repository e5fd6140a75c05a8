/*
 * Keeps one private copy per hero material type and writes the copy being worn into the renderers
 * recorded at creation. A swap picks the copy and dresses the renderers. Colour changes go to the
 * worn copy, its records and the live renderers together, so a later redress keeps them. The skin
 * pass runs late in the frame, so copies first made during that frame's updates also get the skin.
 */
#include "client/match/views/character_material_swapper.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"

#include <algorithm>

namespace client {

void CharacterMaterialSwapper::OnCreate() {
    if (renderers.empty())
        for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->material.shading == engine::Shading::Toon) renderers.emplace_back(renderer);
    // A mesh renderer draws all its parts with one material, so each renderer's record holds one slot.
    rendererMaterials_.reserve(renderers.size());
    // A handle that is already dead here gets no record, so later swaps never reach it.
    for (auto& handle : renderers)
        if (handle.Get() != nullptr) rendererMaterials_.push_back({handle, std::vector<engine::Material>(1)});
    // `type_` already holds this value, but `dressed_` is still false, so the first swap does
    // dress.
    Swap(HeroMaterials::Type::GameDiffuse);
}

engine::Material& CharacterMaterialSwapper::Instance(HeroMaterials::Type type) {
    // Looked up on each call, even when the copy exists, so a throw comes before anything is
    // stored.
    const engine::Material& shared = materials.GetMaterial(type);
    std::optional<engine::Material>& copy = instancedMaterials_.at(static_cast<std::size_t>(type));
    if (!copy) copy = shared;
    return *copy;
}

const engine::Material& CharacterMaterialSwapper::GetInstance(HeroMaterials::Type type) {
    return Instance(type);
}

void CharacterMaterialSwapper::Swap(HeroMaterials::Type type) {
    // Runs before `type_` changes, so a throwing lookup leaves the current look in place.
    static_cast<void>(Instance(type));
    // The heroes' views ask for their look every frame; only a change redresses them.
    if (dressed_ && type == type_) return;
    type_ = type;
    Dress();
}

void CharacterMaterialSwapper::Dress() {
    const engine::Material& worn = Instance(type_);
    for (Dressing& dressing : rendererMaterials_) {
        engine::MeshRenderer* renderer = dressing.renderer.Get();
        if (renderer == nullptr) continue;
        std::ranges::fill(dressing.materials, worn);
        renderer->material = dressing.materials.front();
    }
    dressed_ = true;
}

void CharacterMaterialSwapper::SetDiffuseColor(glm::vec4 colour) {
    engine::Material& worn = Instance(type_);
    // The fallback of -1 differs from any ordinary colour, so setting white on a material without
    // this input is still written.
    if (worn.inputs.Colour(engine::inputs::DiffuseColour, glm::vec4(-1)) == colour) return;
    worn.inputs.SetColour(engine::inputs::DiffuseColour, colour);
    for (Dressing& dressing : rendererMaterials_) {
        engine::MeshRenderer* renderer = dressing.renderer.Get();
        if (renderer == nullptr) continue;
        dressing.materials.front().inputs.SetColour(engine::inputs::DiffuseColour, colour);
        // Only this input is written, which leaves the rest of the renderer's material as it is.
        renderer->material.inputs.SetColour(engine::inputs::DiffuseColour, colour);
    }
}

void CharacterMaterialSwapper::LateUpdate() {
    if (!skinOverride) return;
    bool changed = false;
    for (std::optional<engine::Material>& copy : instancedMaterials_)
        if (copy && copy->texture != skinOverride) {
            copy->texture = skinOverride;
            changed = true;
        }
    // One redress covers all changed copies; in a frame where each copy already has the skin,
    // nothing is written.
    if (changed) Dress();
}

int CharacterMaterialSwapper::InstanceCount() const {
    return static_cast<int>(
        std::ranges::count_if(instancedMaterials_, [](const auto& copy) { return copy.has_value(); }));
}

std::span<const engine::Material>
CharacterMaterialSwapper::RendererMaterials(const engine::MeshRenderer& renderer) const {
    // The span points into the record's own vector, so it shows later swaps and must not outlive
    // this swapper.
    for (const Dressing& dressing : rendererMaterials_)
        if (dressing.renderer.Get() == &renderer) return dressing.materials;
    return {};
}

void RegisterHeroMaterials() {
    // The static initialiser runs once, so repeated calls register nothing more.
    static const bool registered = [] {
        engine::ComponentTypes::Register<CharacterMaterialSwapper>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
