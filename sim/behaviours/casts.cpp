/*
 * Fires effects or attaches behaviours when a timer runs out or a collision happens. The timers
 * count down by the frame's delta in Update and act once the remainder is no longer positive. The
 * collision hooks first filter the contact, then choose whom the cast is made for or who receives
 * the behaviours. One-shot variants destroy their own slot last, after the casts or additions are
 * done.
 */
#include "sim/behaviours/casts.h"

#include "platform/kit/log.h"
#include "sim/behaviours/object_pose.h"
#include "sim/game/characters/mind_access.h"
#include "sim/state/entity_behaviors.h"

#include <stdexcept>
#include <string>

namespace sim {

void CastAfter::Reset(Behavior* slot, Behavior_CastAfter* state, Object parent) {
    (void)slot, (void)parent;
    if (state == nullptr) return;
    // Starting at zero makes the first Update cast at once; the other modes wait one full interval
    // first.
    state->Fields.remaining = mode == Mode::RegularlyAndImmediately ? kit::FP::Zero : intervalInSeconds;
}

void CastAfter::Update(Behavior* slot, Behavior_CastAfter* state, Object parent) {
    if (state == nullptr) return;
    state->Fields.remaining -= Frame::Current->DeltaTime();
    if (state->Fields.remaining > kit::FP::Zero) return;
    // Adding the interval instead of assigning it keeps the overshoot, so the rhythm does not
    // drift: with interval 1, a remainder of 0.02 and a delta of 0.05 give -0.03, and the next
    // wait is 0.97. Each Update casts the list at most once, however far below zero the remainder
    // is.
    state->Fields.remaining += intervalInSeconds;
    // A parent without a pose still casts, from the zero position and with a zero direction.
    const bool posed = ObjectHasPose(parent);
    const kit::FPVector2 position = posed ? ObjectPosition(parent) : kit::FPVector2::Zero;
    const kit::FPVector2 direction = posed ? ObjectForward(parent) : kit::FPVector2::Zero;
    for (const Entry& entry : cast)
        CastEffect(entry.effect, Caster::FromObject(parent, entry.castTarget), position, direction);
    // Checked because a cast above may already have ended this slot.
    if (mode == Mode::OnceAfter && slot->active) slot->Destroy(false);
}

void CastOnCollision::Collision(Behavior* slot, Behavior_CastOnCollision* state, Object parent, Object collided,
                                IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)state;
    if (!includeTriggers && isTrigger) return;
    if (when == When::FirstCollisionFrame && !firstCollisionFrame.Get()) return;
    // The test is for a health state, not for the Character type, so any entity with health
    // passes.
    if (onlyIfCollidedWithACharacter &&
        (collided.IsStatic() || Entity::FindState<Behavior_Health>(collided.GetEntity()) == nullptr))
        return;
    // Meant for things a player has cast: characters themselves are turned away, and for the rest
    // the mind comes from the collided object's first Caster behaviour.
    if (onlyIfCastByAPlayer && (collided.IsStatic() || CastTo<Character>(collided.GetEntity()) != nullptr ||
                                !MindAccess::IsPlayerMind(Caster::FromObject(collided).mind.Ptr())))
        return;
    for (const Entry& entry : cast) {
        Behavior_CasterFields caster;
        switch (entry.castTarget) {
        case Where::Here:
            caster = Caster::FromObject(parent, Caster::Where::Here);
            break;
        case Where::LookupCaster:
            caster = Caster::FromObject(parent, Caster::Where::LookupCaster);
            break;
        // Only the record changes to the object that was hit; the cast below still starts at the
        // parent's position and facing.
        case Where::Collided:
            caster = Caster::FromObject(collided, Caster::Where::Here);
            break;
        default:
            throw std::logic_error("Unhandled CastOnCollision.Where: " +
                                   std::to_string(static_cast<std::int32_t>(entry.castTarget)));
        }
        CastEffect(entry.effect, caster, ObjectPosition(parent), ObjectForward(parent));
    }
    // Once ends the slot after the first contact that passes the filters above; a contact that was
    // filtered out does not use it up.
    if (when == When::Once && slot->active) slot->Destroy(false);
}

// Ends the slot at attachment when the parent cannot provide the chosen receiver. Collided needs
// nothing from the parent, so it has no check.
void AddBehaviorOnCollision::Initialize(Behavior* slot, Behavior_AddBehaviorOnCollision* state, Object parent) {
    (void)state;
    switch (who) {
    case Who::Collided:
        return;
    case Who::Caster:
        // The caster check runs only after the parent has proved dynamic.
        if (!DynamicParent::Check(*this, parent) || !ParentHasCaster::Check(*this, parent)) slot->Destroy(false);
        return;
    case Who::Self:
        if (!DynamicParent::Check(*this, parent)) slot->Destroy(false);
        return;
    }
    throw std::logic_error("Unhandled type of `who` during AddBehaviorOnCollision");
}

// The first object is passed on as the parent of the new behaviours and the second as what it
// collided with; callers choose the order.
void AddBehaviorOnCollision::AddTo(Entity* receiver, const Object& parentArgument,
                                   const Object& collidedArgument) const {
    for (const BehaviorTemplateLink& link : behaviors) {
        BehaviorTemplate* added = link.Instance();
        if (added == nullptr) continue;
        Behavior* slot = Entity::AddComponent(receiver, added, stackingBehavior);
        // The collision is handed over only if the addition gave a slot that is still active.
        if (slot != nullptr && slot->active) slot->InitializeFromCollision(parentArgument, collidedArgument);
    }
}

void AddBehaviorOnCollision::Collision(Behavior* slot, Behavior_AddBehaviorOnCollision* state, Object parent,
                                       Object collided, IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)state, (void)isTrigger;
    if (when == When::FirstCollisionFrame && !firstCollisionFrame.Get()) return;
    // The filter judges entities only. A static collider passes it and can still trigger Self and
    // Caster, while Collided then has no entity to add to.
    if (collided.IsDynamic() && !entityFilter.Includes(parent, collided.GetEntity())) return;
    switch (who) {
    case Who::Self:
        if (Entity* self = parent.GetEntity()) AddTo(self, parent, collided);
        return;
    case Who::Caster: {
        // The Caster behaviour may have gone since attachment: there is then no body to receive anything.
        const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(parent.GetEntity());
        Entity* receiver = caster != nullptr ? Frame::Current->GetEntity(caster->Fields.character) : nullptr;
        if (receiver != nullptr && Entity::SupportsDynamicBehaviors(receiver)) AddTo(receiver, parent, collided);
        return;
    }
    case Who::Collided: {
        Entity* hit = collided.IsDynamic() ? collided.GetEntity() : nullptr;
        if (!Entity::SupportsDynamicBehaviors(hit)) return;
        // The arguments are swapped: for behaviours on the hit object, that object is the parent
        // and this parent is what it collided with.
        AddTo(hit, collided, parent);
        Behavior_Health* health = Entity::FindState<Behavior_Health>(hit);
        if (health == nullptr) return;
        auto* character = CastTo<Character>(hit);
        const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(parent.GetEntity());
        // Credits the hit to the caster's mind unless a character was hit by something of its own
        // mind, which leaves the earlier credit in place. An entity with health that is not a
        // character has no mind to compare, so an existing caster mind is always credited.
        if (caster != nullptr && Frame::Current->MindExists(caster->Fields.mind) &&
            (character == nullptr || caster->Fields.mind != character->Fields.Mind))
            health->Fields.LastDamagedBy = caster->Fields.mind;
        // Reached only for a character with health, and does not depend on whether a caster was
        // found.
        if (character != nullptr && applyHitEffects) Frame::Current->Signals().TakeHit(character->GetRef());
        return;
    }
    }
    throw std::logic_error("Unhandled type of `who` during AddBehaviorOnCollision");
}

void AddComponentTimer::Initialize(Behavior* slot, Behavior_AddComponentTimer* state, Object parent) {
    (void)slot, (void)parent;
    state->Fields.timeRemaining = timeToWait;
}

void AddComponentTimer::Update(Behavior* slot, Behavior_AddComponentTimer* state, Object parent) {
    if (state == nullptr) return;
    state->Fields.timeRemaining -= Frame::Current->DeltaTime();
    // A wait of zero therefore fires on the first Update.
    if (state->Fields.timeRemaining > kit::FP::Zero) return;
    // A static collider has no slots to receive the behaviours: it only ends the timer.
    Entity* entity = parent.GetEntity();
    for (const BehaviorTemplateLink& link : behaviorsToAdd) {
        BehaviorTemplate* added = link.Instance();
        if (added == nullptr) {
            kit::Log::Warn("AddComponentTimer: Invalid component in list of components to add. Skipping...");
            continue;
        }
        if (Entity::SupportsDynamicBehaviors(entity)) Entity::AddComponent(entity, added);
    }
    // The timer ends after one pass, even if no behaviour could be added, so a failed addition is
    // not tried again.
    if (slot->active) slot->Destroy(false);
}

} // namespace sim
