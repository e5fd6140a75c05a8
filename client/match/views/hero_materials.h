#pragma once

#include "platform/engine/gpu/material.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>

#include <cstddef>
#include <cstdint>

namespace client {

/// The four looks of a hero, authored per hero with its model: opaque and see-through (in a brush, away from a
/// party) for the match and for the menus, where the hero stands close to the camera and wants a finer outline
/// and a brighter rim. The defaults are the look of a hero without a set of its own.
struct HeroMaterials {
    enum class Type : std::int32_t { GameDiffuse = 0, GameTransparent = 1, MenuDiffuse = 2, MenuTransparent = 3 };
    BOOST_DESCRIBE_NESTED_ENUM(Type, GameDiffuse, GameTransparent, MenuDiffuse, MenuTransparent)
    static constexpr std::size_t TypeCount = 4;

    engine::Material menuDiffuse = Opaque(0.022f, 0.5f);
    engine::Material menuTransparent = SeeThrough(0.45f);
    engine::Material gameDiffuse = Opaque(0.028f, 0.35f);
    engine::Material gameTransparent = SeeThrough(0.4f);

    /// The material of `type`; throws std::logic_error "Unsupported type: N" for a value outside the four.
    [[nodiscard]] const engine::Material& GetMaterial(Type type) const;

    /// A toon look with an outline `outlineWidth` metres wide and a rim light of `rim`.
    static engine::Material Opaque(float outlineWidth, float rim);
    /// A blended toon look at `opacity`, without an outline.
    static engine::Material SeeThrough(float opacity);
};
BOOST_DESCRIBE_STRUCT(HeroMaterials, (), (menuDiffuse, menuTransparent, gameDiffuse, gameTransparent))

} // namespace client
