#pragma once

#include "sim/game/abilities/ability_effect.h"

#include <boost/describe.hpp>

#include <vector>

namespace sim {

/// A pending respawn of the caster's mind at the cast position.
class ScheduleSpawn final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;

    kit::FP secondsUntilSpawn;
    std::vector<BehaviorTemplateLink> addOnSpawn;

    /// Throws "CreateImpendingSpawn returned null" on a full table; only the first four effects are kept.
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
};

BOOST_DESCRIBE_STRUCT(ScheduleSpawn, (AbilityEffectData), (secondsUntilSpawn, addOnSpawn))

} // namespace sim
