#pragma once

#include "platform/kit/assets/map.h"

namespace engine {
class World;
}

namespace client {

/// The arena's ground, walls, pillars and brushes under one root "Arena", from the map's colliders.
void BuildSolidScenery(engine::World& world, const kit::Map& map);

} // namespace client
