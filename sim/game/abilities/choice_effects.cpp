/*
 * Picks which linked effects to cast, by clauses on the caster or by a weighted draw, and passes
 * the cast arguments on to them unchanged.
 */
#include "sim/game/abilities/choice_effects.h"

#include "sim/state/frame.h"

namespace sim {

void Condition::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                     kit::FPVector2 castDirection, kit::FP castMagnitude) {
    Entity* e = Frame::Current->GetEntity(caster.character);
    if (e == nullptr && !ifAllOfThese.empty()) return;
    if (!AllSatisfied(e)) return;
    CastAll(thenAllOfThese, caster, chargeTime, castPosition, castDirection, castMagnitude);
}

void CastRandom::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                      kit::FPVector2 castDirection, kit::FP castMagnitude) {
    kit::FP u = Frame::Current->Global()->Rand.LowFidelityBetween(kit::FP::Zero, kit::FP::One);
    for (const Choice& choice : choices) {
        // The draw falls through the choices in list order: with probabilities 0.25 and 0.5, a
        // draw of 0.6 leaves 0.35, then -0.15, so the second is cast; 0.9 leaves 0.15 and nothing
        // is cast.
        u -= choice.probability;
        if (u > kit::FP::Zero) continue;
        CastAll(choice.cast, caster, chargeTime, castPosition, castDirection, castMagnitude);
        return;
    }
}

std::vector<AbilityEffectDataLink> CastRandom::CastsInTurn() const {
    std::vector<AbilityEffectDataLink> all;
    for (const Choice& choice : choices) all.insert(all.end(), choice.cast.begin(), choice.cast.end());
    return all;
}

} // namespace sim
