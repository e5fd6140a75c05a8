#pragma once

#include "sim/state/entities.h"

#include <optional>

/// Revive points: where a fallen team member lies until teammates revive it or the point expires.
namespace sim::ResurrectionPointOps {

/// Leaves a point at the dead character's place. Throws "CreateResurrectionPoint returned null" on a full table.
ResurrectionPoint* Spawn(sim::Character* dead);
/// Registers a friendly character standing on the point this tick, at most eight.
void Collision(ResurrectionPoint* point, const Object& collided);
[[nodiscard]] inline bool IsBeingActivated(const ResurrectionPoint* point) {
    return point->Fields.whoIsActivatingThisCount != 0;
}
/// Absent while nobody activates the point; else activated time / time to activate.
[[nodiscard]] std::optional<kit::FP> ActivationRatio(const ResurrectionPoint* point);
/// Activator i; throws std::out_of_range outside 0..7.
[[nodiscard]] EntityRefCharacter* WhoIsActivatingThis(ResurrectionPoint* point, int i);
/// Pins the dead character to the point.
void SnapCharacterToResPoint(ResurrectionPoint* point);
/// Revives the dead character: fresh spawn effects, the point goes, the revive signals.
void ReviveCharacter(ResurrectionPoint* point);

} // namespace sim::ResurrectionPointOps
