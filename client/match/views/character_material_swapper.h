#pragma once

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <glm/glm.hpp>

#include <vector>

namespace client {

/// The four looks of a hero: opaque and see-through, in the match and in the menus.
struct HeroMaterials {
    enum class Type : std::int32_t { GameDiffuse = 0, GameTransparent = 1, MenuDiffuse = 2, MenuTransparent = 3 };
    /// The alpha each look draws with; throws std::invalid_argument "Unsupported type: N" for another value.
    static float AlphaOf(Type type);
};

/// Dresses every renderer of a hero view in one look and carries the hero's hit flash. Each hero keeps its
/// own draw properties, so a flash or tint never leaks to another hero.
class CharacterMaterialSwapper : public engine::Component {
public:
    /// Every renderer of the view; gathered when the component is created unless set before.
    std::vector<engine::Handle<engine::MeshRenderer>> renderers;

    void Swap(HeroMaterials::Type type);
    /// Pushes every renderer's colour toward `colour` by its alpha (0 leaves the own colours).
    void SetDiffuseColor(glm::vec4 colour);
    [[nodiscard]] HeroMaterials::Type Current() const { return type_; }

protected:
    void OnCreate() override;

private:
    HeroMaterials::Type type_ = HeroMaterials::Type::GameDiffuse;
};

} // namespace client
