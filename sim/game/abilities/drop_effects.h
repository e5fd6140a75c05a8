#pragma once

#include "sim/game/abilities/ability_effect.h"
#include "sim/state/quadratic.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace sim {

/// Scatters part of the caster's powerup stack as pick-ups around the cast position and keeps the rest.
class DropPowerupStack final : public AbilityEffectData {
public:
    struct Portion {
        kit::FP ratio;
        std::int32_t min = 0;
        std::int32_t max = 0;
        /// The integer part of total x ratio, at least `min`, at most `max` when it is above 0.
        [[nodiscard]] std::int32_t OfTotal(std::int32_t total) const;
    };

    using AbilityEffectData::AbilityEffectData;
    BehaviorTemplateLink powerup;
    AbilityEffectDataLink spawnPowerup;
    kit::FP dropRadius;
    LayerSelector theseObjectsBlock;
    Portion keepConfig;
    Portion dropConfig;

    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
    [[nodiscard]] std::vector<AbilityEffectDataLink> CastsInTurn() const override { return {spawnPowerup}; }

    /// Casts the effect `count` times, each at a random attainable point of the disc; nothing for count <= 0.
    static void CastManyAround(const Behavior_CasterFields& caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                               kit::FP radius, kit::FPVector2 castDirection, kit::FP castMagnitude,
                               LayerSelector layers, AbilityEffectData* effect, std::int32_t count);
    /// A point of the disc that a line from `start` reaches without a hit on `layers`; `start` after 10 misses.
    [[nodiscard]] static kit::FPVector2 RandomAttainablePoint(kit::FPVector2 start, kit::FP radius,
                                                              LayerSelector layers);

private:
    /// Whether a solid collider on `layers` stands between the two points; triggers do not count.
    [[nodiscard]] static bool Blocked(kit::FPVector2 start, kit::FPVector2 end, LayerSelector layers);
};

BOOST_DESCRIBE_STRUCT(DropPowerupStack::Portion, (), (ratio, min, max))
BOOST_DESCRIBE_STRUCT(DropPowerupStack, (AbilityEffectData),
                      (powerup, spawnPowerup, dropRadius, theseObjectsBlock, keepConfig, dropConfig))

/// Extra pick-ups for a killer who is behind in last man standing, growing with time and lost lives.
class LMSCastWithKillerCatchup final : public AbilityEffectData {
public:
    using AbilityEffectData::AbilityEffectData;
    VariableTemplateLink killerVariable;
    Quadratic scaleWithStocksLost;
    std::int32_t defaultStocksLost = 0;
    Quadratic scaleWithTime;
    AbilityEffectDataLink cast;
    kit::FP dropRadius;
    LayerSelector theseObjectsBlock;

    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
    [[nodiscard]] std::vector<AbilityEffectDataLink> CastsInTurn() const override { return {cast}; }
};

BOOST_DESCRIBE_STRUCT(LMSCastWithKillerCatchup, (AbilityEffectData),
                      (killerVariable, scaleWithStocksLost, defaultStocksLost, scaleWithTime, cast, dropRadius,
                       theseObjectsBlock))

} // namespace sim
