#pragma once

#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/assets/map.h"

#include <glm/glm.hpp>

#include <string>

namespace engine {
class World;
}

namespace client {

/// The silhouettes of the stand-in heroes, each with its own prop.
enum class SolidHeroShape { Fencer, Lamplighter, Harpooner, Stalker, Trapper, Quarryman, Juggler, Apothecary };

/// Registers the view "name" of a hero made of solids: a body in `colour`, a team-tinted sash ("Team"), a ground
/// marker for the local hero ("Indicator") and a blob shadow, with the hero view's components.
void RegisterSolidHeroView(kit::AssetRegistry& registry, const std::string& name, SolidHeroShape shape,
                           glm::vec4 colour);
/// Registers "effects/bolt" and "effects/slash".
void RegisterSolidEffectViews(kit::AssetRegistry& registry);
/// The arena's ground, walls, pillars and brushes under one root "Arena", from the map's colliders.
void BuildSolidScenery(engine::World& world, const kit::Map& map);

} // namespace client
