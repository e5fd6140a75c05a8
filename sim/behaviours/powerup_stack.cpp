/*
 * Counts collected units, which scale damage at the moment it is dealt and raise maximum health at
 * the moment they are added. `Holder` finds the mind's reference to a shared stack; `SharedState`
 * reads through it and `Initialize` either fills it or switches the slot over to the stack it
 * names. Where there is no holder, the state belongs to its slot alone.
 */
#include "sim/behaviours/powerup_stack.h"

#include "platform/kit/log.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/state/entity_behaviors.h"

#include <stdexcept>

namespace sim {

kit::FP PowerupStack::Modify(Behavior* slot, kit::FP damage) const {
    const Behavior_PowerupStack* state = StateOf(slot);
    if (state == nullptr) return damage;
    // With 3 units, a ratio of 0.1 and 20 damage this gives 20 x (1 + 0.3) = 26.
    return damage * (kit::FP::One + kit::FP(state->Fields.stackSize) * damageBoostRatioPerUnit);
}

void PowerupStack::IncreaseStackSize(EntityRef stateRef, Object parent, std::int32_t amount) {
    auto* state = CastTo<Behavior_PowerupStack>(Frame::Current->GetEntity(stateRef));
    if (state == nullptr) return;
    // Cuts the amount to the room left: at 4 of 5, adding 3 becomes 1. At 5 of 5 it becomes 0 and
    // the method ends without touching health.
    if (maxStackSize > 0) amount = std::min(amount, maxStackSize - state->Fields.stackSize);
    if (amount == 0) return;
    if (amount < 0) kit::Log::Warn("amount is negative, which isn't well-tested behavior");
    state->Fields.stackSize += amount;
    // Uses the amount after the cut, so health grows only for units that were really added.
    Health::IncreaseMax(Entity::FindState<Behavior_Health>(parent.GetEntity()), parent,
                        healthBoostPerUnit * kit::FP(amount));
}

EntityRef* PowerupStack::Holder(Object parent) const {
    // The holders live in the mind's last-man-standing statistics, whose storage the other modes use for theirs.
    if (dynamic_cast<const LastManStanding*>(CurrentGameRules()) == nullptr) return nullptr;
    auto* character = CastTo<Character>(parent.GetEntity());
    Mind* mind = character != nullptr ? character->Fields.Mind.Ptr() : nullptr;
    if (mind == nullptr) return nullptr;
    Mind_GameRulesState_LastManStanding& stats = mind->Fields.GameRulesState.LastManStanding;
    switch (singleton) {
    case Singleton::Powerup:
        return &stats.powerupStackState;
    case Singleton::HealthBuff:
        return &stats.healthBuffStackState;
    default:
        throw std::logic_error(
            kit::Format("Unhandled {0}: {1}", "PowerupStack.Singleton", static_cast<std::int32_t>(singleton)));
    }
}

const Behavior_PowerupStack* PowerupStack::SharedState(Object parent) const {
    const EntityRef* holder = Holder(parent);
    if (holder == nullptr || Frame::Current == nullptr) return nullptr;
    return CastTo<Behavior_PowerupStack>(Frame::Current->GetEntity(*holder));
}

void PowerupStack::Initialize(Behavior* slot, Behavior_PowerupStack* state, Object parent) {
    state->Fields.stackSize = 0;
    EntityRef* holder = Holder(parent);
    if (holder == nullptr) return;
    // A holder whose stack no longer exists counts as none; a living one was taken over before creating.
    if (CastTo<Behavior_PowerupStack>(Frame::Current->GetEntity(*holder)) == nullptr) {
        *holder = state->_entity.EntityRef();
        return;
    }
    Frame::Current->DestroyBehavior_PowerupStack(state);
    // The slot must be pointed at the shared stack, since its own state has just been destroyed.
    slot->state = *holder;
}

} // namespace sim
