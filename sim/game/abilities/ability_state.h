#pragma once

#include "platform/kit/fp_vector2.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/state/asset_types.h"
#include "sim/state/kind_fields.h"

/// One tick of an ability slot and the steps of a run through its graph. A run starts only from idle with the
/// cooldown at or below 0, walks active nodes through their guarded transitions and ends on a done state.
namespace sim::AbilityStates {

/// One tick: the running graph, or a start on a press when off cooldown, or the cooldown counting down; then the
/// reveal effects while the current node reveals its caster.
void Update(AbilityState* state, AbilityData* template_, sim::Character* caster, kit::FPVector2 castDirection,
            kit::FP castMagnitude, bool pressed);
void StartAbility(AbilityState* state, AbilityData* template_, sim::Character* caster, kit::FPVector2 castDirection,
                  kit::FP castMagnitude);
void UpdateAlreadyActiveAbility(AbilityState* state, AbilityData* template_, sim::Character* caster,
                                kit::FPVector2 castDirection, kit::FP castMagnitude, bool pressed);
/// Enters a node: throws NullReferenceError when the link names no active node.
void GoToState(AbilityState* state, AbilityData* template_, const AbilityGraphStateLink& node, sim::Character* caster,
               kit::FPVector2 castDirection, kit::FP castMagnitude);
/// Leaves the current node: its exit effects, then its recorded behaviours go.
void ExitState(AbilityState* state, sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude);
/// Ends the run: the charge time loses its value, then the done state applies.
void ExitAbility(AbilityState* state, const DoneState* done);
[[nodiscard]] inline bool IsOffCooldown(const AbilityState* state) {
    return state->CooldownRemainingInSeconds <= kit::FP::Zero;
}
/// The cooldown falls by the tick length, not below 0.
void UpdateCooldown(AbilityState* state);
/// Entry i of the recorded behaviours; throws std::out_of_range outside 0..15.
[[nodiscard]] EntityRef* BehaviorsAddedWhileInState(AbilityState* state, int i);

} // namespace sim::AbilityStates
