#pragma once

#include "platform/kit/fp_vector2.h"

#include <optional>

namespace kit {
class Map;
}

namespace sim {

class MapExtraData;

/// The ground of a map: the box inside its outer walls. A side that no outer wall closes is left open.
struct ArenaGround {
    kit::FPVector2 min;
    kit::FPVector2 max;
    bool closedBelow[2] = {false, false}; ///< Per axis: a wall bounds `min`.
    bool closedAbove[2] = {false, false}; ///< Per axis: a wall bounds `max`.
};

/// The outer walls are the plain solid boxes that reach across every place where the map puts heroes (its
/// waypoints and spawn points); on each side the nearest such face bounds the ground. None for a map without
/// any of those places.
[[nodiscard]] std::optional<ArenaGround> GroundOf(const kit::Map& map, const MapExtraData& data);

/// Puts back on the ground of the current frame's map every hero and every spawned thing whose centre has
/// crossed an outer wall's face, and stops it moving further out: no dash, pull, knock-back or lob leaves the
/// arena, and neither does a thing a hero flies back to. Bodies on the ground are not touched.
void KeepOnGround();

} // namespace sim
