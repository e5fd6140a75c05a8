#pragma once

#include "client/match/views/hero_materials.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Texture;
}

namespace client {

/// Dresses the renderers of a hero view in one of its `HeroMaterials`. Each swapper draws with its own copy of
/// each material it has used, so that a hit flash or a skin on one hero never shows on another hero of the
/// same set.
class CharacterMaterialSwapper : public engine::Component {
public:
    HeroMaterials materials;
    /// Replaces the texture of every copy, late in each frame, when set.
    std::shared_ptr<const engine::Texture> skinOverride;
    /// The renderers to dress. Left empty, every toon renderer of the view when the swapper is created.
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;

    /// Gives every renderer that still exists this swapper's copy of the material of `type`.
    void Swap(HeroMaterials::Type type);
    /// This swapper's copy of the material of `type`, made on first use and kept; throws like `GetMaterial`.
    const engine::Material& GetInstance(HeroMaterials::Type type);
    /// Sets the colour that multiplies the surface ("_DiffuseChx", white for none) on the copy being worn, so
    /// that it stays with that copy across swaps.
    void SetDiffuseColor(glm::vec4 colour);

    [[nodiscard]] HeroMaterials::Type Current() const { return type_; }
    /// How many copies have been made (at most one per type).
    [[nodiscard]] int InstanceCount() const;
    /// The materials this swapper last handed to `renderer`, one per slot of the renderer; empty for a renderer
    /// it does not dress.
    [[nodiscard]] std::span<const engine::Material> RendererMaterials(const engine::MeshRenderer& renderer) const;

    BOOST_DESCRIBE_CLASS(CharacterMaterialSwapper, (), (materials, renderers), (), ())

protected:
    void OnCreate() override;
    void LateUpdate() override;

private:
    /// What one renderer is handed: as many materials as the renderer had slots when the swapper was created.
    struct Dressing {
        engine::Handle<engine::MeshRenderer> renderer;
        std::vector<engine::Material> materials;
    };

    engine::Material& Instance(HeroMaterials::Type type);
    void Dress();

    std::array<std::optional<engine::Material>, HeroMaterials::TypeCount> instancedMaterials_;
    std::vector<Dressing> rendererMaterials_;
    HeroMaterials::Type type_ = HeroMaterials::Type::GameDiffuse;
    bool dressed_ = false;
};

/// Registers the hero look components that templates name.
void RegisterHeroMaterials();

} // namespace client
