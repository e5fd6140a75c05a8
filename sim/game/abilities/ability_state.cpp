/*
 * Advances one ability slot by one update. A run is in progress exactly while
 * `ChargeTimeInSeconds` has a value: `StartAbility` sets it to zero and `ExitAbility` empties it,
 * and `Update` chooses between running, starting and cooling down by it. During a run
 * `_graphState` names the current node, which `ExitState` leaves and `GoToState` replaces. Time
 * and entities come from `Frame::Current`, which must be set.
 */
#include "sim/game/abilities/ability_state.h"

#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim::AbilityStates {

namespace {

AbilityActiveState* CurrentActiveNode(const AbilityState* state) {
    return ReferencedAsset(AssetRef<AbilityActiveState>(state->_graphState._id));
}

// Called after the step, so the node reached in this update decides. When the run has just ended,
// `_graphState` still names the last active node, and that node's flag counts.
void Reveal(const AbilityState* state, sim::Character* caster) {
    const AbilityActiveState* node = CurrentActiveNode(state);
    if (node == nullptr || !node->revealsCasterIfHiding) return;
    const ExtraConstants* constants = MatchConstants();
    if (constants == nullptr) return;
    for (const auto& link : constants->applyOnAbilityUse)
        if (BehaviorTemplate* effect = LinkedAsset(link))
            CharacterOps::AddEffect(caster, effect, Entity::BehaviorIfAlreadyExists::ResetExisting);
}

kit::FP ChargeTime(const AbilityState* state) {
    return state->ChargeTimeInSeconds.HasValue() ? state->ChargeTimeInSeconds._value : kit::FP::Zero;
}

} // namespace

void Update(AbilityState* state, AbilityData* template_, sim::Character* caster, kit::FPVector2 castDirection,
            kit::FP castMagnitude, bool pressed) {
    // A running ability is tested first, so a press during a run goes to the guards of the node
    // and never restarts the ability. The cooldown falls only in updates that neither run nor
    // start it.
    if (state->ChargeTimeInSeconds.HasValue()) {
        UpdateAlreadyActiveAbility(state, template_, caster, castDirection, castMagnitude, pressed);
    } else if (pressed && IsOffCooldown(state) && template_ != nullptr) {
        StartAbility(state, template_, caster, castDirection, castMagnitude);
    } else {
        UpdateCooldown(state);
        return;
    }
    Reveal(state, caster);
}

void StartAbility(AbilityState* state, AbilityData* template_, sim::Character* caster, kit::FPVector2 castDirection,
                  kit::FP castMagnitude) {
    if (template_ == nullptr) throw NullReferenceError("The ability slot has no ability");
    // Zero is a value, not empty: from here on the slot counts as running.
    state->ChargeTimeInSeconds = kit::NullableFP(kit::FP::Zero);
    GoToState(state, template_, template_->behavior, caster, castDirection, castMagnitude);
    // The node cannot be null here, because `GoToState` throws unless it entered an active one.
    CurrentActiveNode(state)->WhileInState(state, caster, ChargeTime(state));
}

void UpdateAlreadyActiveAbility(AbilityState* state, AbilityData* template_, sim::Character* caster,
                                kit::FPVector2 castDirection, kit::FP castMagnitude, bool pressed) {
    AbilityActiveState* node = CurrentActiveNode(state);
    if (node == nullptr) throw NullReferenceError("A running ability is not in an active node");
    const kit::FP dt = Frame::Current->DeltaTime();
    // Charge time grows only in charging nodes and is kept across nodes: 0.5 seconds of charging
    // stay 0.5 through a later node that does not charge. Both times advance before the guards are
    // asked, so the guards see this update included.
    if (node->isCharging) state->ChargeTimeInSeconds._value += dt;
    state->timeSinceEnteredState += dt;
    const AbilityGraphStateLink* target =
        node->NextState(caster, template_, state, castDirection, castMagnitude, ChargeTime(state), pressed);
    // At most one transition is taken per update. A target link that names no node leaves the run
    // where it is.
    if (AbilityGraphState* targetNode = target != nullptr ? LinkedAsset(*target) : nullptr) {
        // Must come before `ExitAbility` and `GoToState`: the exit effects need the old node in
        // `_graphState` and the charge time still set.
        ExitState(state, caster, castDirection, castMagnitude);
        if (auto* done = kit::AssetRegistry::As<DoneState>(targetNode)) {
            ExitAbility(state, done);
            // The done node is never stored in `_graphState`, and no behaviours are kept up after
            // the end.
            return;
        }
        GoToState(state, template_, *target, caster, castDirection, castMagnitude);
    }
    // The node is looked up again, so one entered just now gets its behaviours in this same
    // update.
    CurrentActiveNode(state)->WhileInState(state, caster, ChargeTime(state));
}

void GoToState(AbilityState* state, AbilityData* template_, const AbilityGraphStateLink& node, sim::Character* caster,
               kit::FPVector2 castDirection, kit::FP castMagnitude) {
    AbilityGraphState* asset = LinkedAsset(node);
    state->_graphState = AssetRef<AbilityGraphState>(asset);
    auto* active = dynamic_cast<AbilityActiveState*>(asset);
    if (active == nullptr) throw NullReferenceError("An ability run entered a node that is not an active state");
    active->Enter(caster, castDirection, castMagnitude, ChargeTime(state));
    // The guards of the new node are first asked in the next update, when this holds one frame's
    // time.
    state->timeSinceEnteredState = kit::FP::Zero;
    Frame& f = *Frame::Current;
    Mind* mind = f.GetMind(caster->Fields.Mind);
    f.Events().AbilityEnteredState(f.IsVerified, caster->GetRef(), MindAccess::TemplateRefOf(mind),
                                   AssetRef<AbilityData>(template_), state->_graphState);
}

void ExitState(AbilityState* state, sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude) {
    if (AbilityActiveState* node = CurrentActiveNode(state))
        node->Exit(caster, castDirection, castMagnitude, ChargeTime(state));
    Frame& f = *Frame::Current;
    // The exit effects above are cast while the node's behaviours are still on the caster.
    // Behaviours that ended by themselves are skipped; the others are matched by their state
    // entity, since the slot stores references and not pointers.
    for (const EntityRef& entry : state->behaviorsAddedWhileInState) {
        if (!f.EntityExists(entry)) continue;
        for (Behavior* slot : ActiveComponents(&caster->_entity))
            if (slot->state == entry) slot->Destroy(false);
    }
}

void ExitAbility(AbilityState* state, const DoneState* done) {
    state->ChargeTimeInSeconds = kit::NullableFP();
    done->Apply(state);
}

void UpdateCooldown(AbilityState* state) {
    // Stops at zero: 0.01 seconds left and a frame of 0.02 give 0, not -0.01.
    state->CooldownRemainingInSeconds =
        kit::FPMath::Max(kit::FP::Zero, state->CooldownRemainingInSeconds - Frame::Current->DeltaTime());
}

EntityRef* BehaviorsAddedWhileInState(AbilityState* state, int i) {
    // The index is checked before the address is formed. The result points into the slot itself,
    // so writing through it changes what `ExitState` will destroy.
    CheckIndex(i, AbilityState::behaviorsAddedWhileInStateSize);
    return &state->behaviorsAddedWhileInState[i];
}

} // namespace sim::AbilityStates
