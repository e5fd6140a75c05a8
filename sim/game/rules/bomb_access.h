#pragma once

#include "sim/state/entities.h"

#include <boost/container/static_vector.hpp>

#include <optional>

/// What the bomb mode and the bots read and write of the bomb behaviour's state on the bomb object.
namespace sim::BombAccess {

enum class StateType : std::int32_t { Dropped = 0, Carried = 1, Planted = 2, Defused = 3, Exploded = 4 };

/// The bomb state of an object's first bomb behaviour, or null when it carries none.
[[nodiscard]] Behavior_Bomb* StateOf(Entity* object);
[[nodiscard]] StateType Type(const Behavior_Bomb* bomb);
/// The carrying hero while carried, else none.
[[nodiscard]] EntityRefCharacter Carrier(const Behavior_Bomb* bomb);
/// `Planted` with the time since planting 0.
void SetPlanted(Behavior_Bomb* bomb);
void SetDefused(Behavior_Bomb* bomb);
/// A place on the map where the bomb may be planted: the static collider's index and its centre.
struct Site {
    std::int32_t index = -1;
    kit::FPVector2 position;
};
using Sites = boost::container::static_vector<Site, 8>;
/// The map's bomb sites in collider order, at most eight.
[[nodiscard]] Sites AllSites();
/// The bomb template's plant and defuse times in seconds; nothing when the template cannot be read.
[[nodiscard]] std::optional<kit::FP> PlantTime(const Behavior_Bomb* bomb);
[[nodiscard]] std::optional<kit::FP> DefuseTime(const Behavior_Bomb* bomb);

} // namespace sim::BombAccess
