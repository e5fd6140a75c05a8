#pragma once

#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/transitions.h"

#include <boost/describe.hpp>

#include <vector>

namespace sim {

/// Casts its effects when every clause holds on the caster (an empty list holds).
class Condition final : public AbilityEffectData {
public:
    using Variable = ResourceTransition::Variable;
    using Operator = ResourceTransition::Operator;
    using Clause = ResourceTransition::Clause;

    using AbilityEffectData::AbilityEffectData;
    std::vector<Clause> ifAllOfThese;
    std::vector<AbilityEffectDataLink> thenAllOfThese;

    /// Every clause on the caster entity, in order; true for none.
    [[nodiscard]] bool AllSatisfied(Entity* caster) const { return ResourceTransition::AllHold(ifAllOfThese, caster); }
    /// Skipped when the caster no longer exists and a clause would read it.
    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
    [[nodiscard]] std::vector<AbilityEffectDataLink> CastsInTurn() const override { return thenAllOfThese; }
};

BOOST_DESCRIBE_STRUCT(Condition, (AbilityEffectData), (ifAllOfThese, thenAllOfThese))

/// Casts at most one of its choices, by a draw on the game's generator made on every cast.
class CastRandom final : public AbilityEffectData {
public:
    struct Choice {
        kit::FP probability;
        std::vector<AbilityEffectDataLink> cast;
    };
    using AbilityEffectData::AbilityEffectData;
    std::vector<Choice> choices;

    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
    [[nodiscard]] std::vector<AbilityEffectDataLink> CastsInTurn() const override;
};

BOOST_DESCRIBE_STRUCT(CastRandom::Choice, (), (probability, cast))
BOOST_DESCRIBE_STRUCT(CastRandom, (AbilityEffectData), (choices))

} // namespace sim
