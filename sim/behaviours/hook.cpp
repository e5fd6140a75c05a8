/*
 * Runs a thrown hook from flight to release, with its progress kept in the Behavior_Hook state.
 * InitializeCaster stores the holder, Update then counts flight time until Collision latches onto
 * something or the time runs out, and from then on each update pulls either the holder or the
 * hooked object. The isHooked flag selects the phase, and the hooked object and direction that
 * Collision stores select the kind of pull. A missing or dead holder, an expired timer, a lost
 * target or arrival at the stop distance ends the hook by destroying its object.
 */
#include "sim/behaviours/hook.h"

#include "platform/kit/fp_math.h"
#include "sim/behaviours/damage.h"
#include "sim/behaviours/health.h"
#include "sim/behaviours/neighbours.h"
#include "sim/state/entity_behaviors.h"

namespace sim {

namespace {

/// The live holder with health above 0, or null.
Character* LiveHolder(const Behavior_Hook* state) {
    Character* holder = Frame::Current->GetCharacter(state->Fields.holder);
    return holder != nullptr && Health::IsAlive(&holder->_entity) ? holder : nullptr;
}

// In each caller this is the last action of the call; keep it so, since the hook's object and
// state should not be used afterwards.
void DestroyHook(ActiveObject* hook) {
    Frame::Current->DestroyEntity(hook->_entity.EntityRef());
}

} // namespace

bool Hook::IsEffectivelyStatic(const Object& collided) {
    if (collided.IsStatic()) return true;
    Entity* entity = collided.GetEntity();
    const kit::PhysicsBody2D* body = entity != nullptr ? Entity::GetDynamicBody(entity) : nullptr;
    // An inverse mass of zero means infinite mass: no force or impulse can move such a body, so it
    // is treated like a wall.
    return body != nullptr && body->MassInverse() == kit::FP::Zero;
}

// Returns true only with a direction set, and clears the caller's old value first. The order of
// tests matters: triggers never count, and static or immovable objects are decided by
// anchorToStaticObjects alone, without asking entityFilter.
bool Hook::IsHookable(const Object& parent, const Object& collided, std::optional<Hook_Direction>& direction) const {
    direction.reset();
    if (collided.IsTrigger()) return false;
    if (IsEffectivelyStatic(collided)) {
        // Something immovable cannot be drawn in, so the holder is pulled whatever
        // characterInteraction says.
        if (anchorToStaticObjects) direction = Hook_Direction::PullCaster;
        return anchorToStaticObjects;
    }
    if (!collided.IsDynamic() || !entityFilter.Includes(parent, collided.GetEntity())) return false;
    switch (characterInteraction) {
    case CharacterInteraction::PullCaster:
        direction = Hook_Direction::PullCaster;
        return true;
    case CharacterInteraction::PullHooked:
        direction = Hook_Direction::PullHooked;
        return true;
    case CharacterInteraction::None:
        break;
    }
    return false;
}

// Clearing isHooked puts Update back on the flight branch and lets Collision latch again.
void Hook::Reset(Behavior* slot, Behavior_Hook* state, Object parent) {
    (void)slot, (void)parent;
    if (state == nullptr) return;
    state->Fields.isHooked = false;
    state->Fields.timeInFlight = kit::FP::Zero;
    state->Fields.timeHooked = kit::FP::Zero;
}

void Hook::InitializeCaster(Behavior* slot, Behavior_Hook* state, Object parent, Behavior_CasterFields caster,
                            kit::FP chargeTime) {
    (void)slot, (void)chargeTime;
    if (state == nullptr) return;
    state->Fields.holder = EntityRefCharacter(caster.character);
    auto* hook = CastTo<ActiveObject>(parent.GetEntity());
    // A hook handed over without a living holder is destroyed at once instead of waiting for its
    // first update.
    if (LiveHolder(state) == nullptr && hook != nullptr) DestroyHook(hook);
}

void Hook::Update(Behavior* slot, Behavior_Hook* state, Object parent) {
    (void)slot;
    auto* hook = CastTo<ActiveObject>(parent.GetEntity());
    if (state == nullptr || hook == nullptr) return;
    Character* holder = LiveHolder(state);
    // Tested before both phases, because UpdateHooked uses the holder without a check of its own.
    if (holder == nullptr) {
        DestroyHook(hook);
        return;
    }
    if (state->Fields.isHooked) {
        UpdateHooked(state, hook, holder);
    } else {
        UpdateUnhooked(state, hook);
    }
}

void Hook::UpdateUnhooked(Behavior_Hook* state, ActiveObject* hook) const {
    state->Fields.timeInFlight += Frame::Current->DeltaTime();
    // Reaching the limit exactly already ends the flight: with a limit of 1 second and ticks of
    // 0.25, that is the fourth update.
    if (state->Fields.timeInFlight < maxTimeInFlight) return;
    // Latches onto the bare ground without setting a hooked object, which makes UpdateHooked use
    // the limits and speed for being hooked to nothing. The pull begins with the next update.
    if (anchorToGround && characterInteraction == CharacterInteraction::PullCaster) {
        state->Fields.isHooked = true;
        return;
    }
    DestroyHook(hook);
}

// Checks the time limit first, then handles one of two pulls: the hook and its catch toward the
// holder, or the holder toward the hook. Both test the stop distance before setting a velocity, so
// with a distance above zero no zero-length vector is normalised.
void Hook::UpdateHooked(Behavior_Hook* state, ActiveObject* hook, Character* holder) const {
    const bool onSomething = state->Fields.hooked != Object::none;
    state->Fields.timeHooked += Frame::Current->DeltaTime();
    if (state->Fields.timeHooked >= (onSomething ? maxTimeHooked : maxTimeHookedIfHookedToNothing)) {
        DestroyHook(hook);
        return;
    }
    if (state->Fields.direction == Hook_Direction::PullHooked) {
        Entity* hooked = state->Fields.hooked.GetEntity();
        kit::Transform2D* hookedTransform = hooked != nullptr ? Entity::GetTransform2D(hooked) : nullptr;
        if (hookedTransform == nullptr) {
            DestroyHook(hook);
            return;
        }
        const kit::FPVector2 toHolder = holder->Transform2D.Position - hook->Transform2D.Position;
        if (kit::FPMath::Magnitude(toHolder) < stopRetractingAtThisDistanceFromCaster) {
            DestroyHook(hook);
            return;
        }
        // Runs on every update of the pull, so the stacking policy decides what becomes of the
        // repeated adds.
        AddAll(holder, addBehaviorsWhilePullingOthers, addBehaviorsWhilePullingOthersStackingBehavior);
        // With the holder at (0, 0), the hook at (6, 8) and a speed of 20, the direction is (-0.6,
        // -0.8) and the velocity (-12, -16).
        hook->DynamicBody.Velocity = kit::FPMath::Normalize(toHolder) * retractionSpeed;
        // Only the hook is driven by velocity; its catch is placed on the hook's position each
        // tick and so is dragged along.
        hookedTransform->Position = hook->Transform2D.Position;
        UpdateHookDamage(state, hook, holder);
        return;
    }
    // A hooked dynamic object may keep moving, so the hook follows it and the holder is pulled to
    // where it is now. On static objects and on the ground the hook keeps its own position.
    if (state->Fields.hooked.IsDynamic()) {
        Entity* hooked = state->Fields.hooked.GetEntity();
        kit::Transform2D* hookedTransform = hooked != nullptr ? Entity::GetTransform2D(hooked) : nullptr;
        if (hookedTransform == nullptr) {
            DestroyHook(hook);
            return;
        }
        hook->Transform2D.Position = hookedTransform->Position;
    }
    const kit::FPVector2 toHook = hook->Transform2D.Position - holder->Transform2D.Position;
    if (kit::FPMath::Magnitude(toHook) < stopRetractingAtThisDistanceFromCaster) {
        DestroyHook(hook);
        return;
    }
    AddAll(holder, pullSelfEffects, pullSelfEffectsStackingBehavior);
    // Replaces the holder's velocity rather than adding to it, so other movement does not build up
    // during the pull.
    holder->DynamicBody.Velocity =
        kit::FPMath::Normalize(toHook) * (onSomething ? retractionSpeed : retractionSpeedIfHookedToNothing);
    // Stops what is left of the throw, so the anchor point does not drift.
    hook->DynamicBody.Velocity = {};
}

// Hurts the catch only if it is a living character with a health state that is not friendly to the
// holder. Called only while the hooked object is being pulled.
void Hook::UpdateHookDamage(Behavior_Hook* state, ActiveObject* hook, Character* holder) const {
    const Alignment holderSide = MindAlignment(holder->Fields.Mind.Ptr());
    auto* hooked = CastTo<Character>(state->Fields.hooked.GetEntity());
    if (hooked == nullptr || !Health::IsAlive(&hooked->_entity)) return;
    if (Entity::FindState<Behavior_Health>(&hooked->_entity) == nullptr) return;
    if (AreFriendly(MindAlignment(hooked->Fields.Mind.Ptr()), holderSide)) return;
    const kit::FP damage = ModifyDamageDealt(&holder->_entity, damagePerSecondHooked);
    // The rate is scaled to one tick: 30 per second at 60 ticks per second deals 0.5.
    DamageOnCollision::DealDamage(Object::Dynamic(hook->_entity.EntityRef()), this,
                                  damage * Frame::Current->DeltaTime(), state->Fields.hooked, applyHitEffects);
}

void Hook::Collision(Behavior* slot, Behavior_Hook* state, Object parent, Object collided,
                     IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)firstCollisionFrame, (void)isTrigger;
    // The first latch wins; later contacts are ignored while isHooked is set.
    if (state == nullptr || state->Fields.isHooked) return;
    std::optional<Hook_Direction> direction;
    if (!IsHookable(parent, collided, direction)) {
        // A solid static object that cannot be hooked ends the hook. Triggers and dynamic objects
        // that were refused do not, and the hook flies on.
        if (IsEffectivelyStatic(collided) && !collided.IsTrigger())
            if (auto* hook = CastTo<ActiveObject>(parent.GetEntity())) DestroyHook(hook);
        return;
    }
    if (!direction) return;
    state->Fields.isHooked = true;
    state->Fields.hooked = collided;
    state->Fields.direction = *direction;
    Entity* target = collided.GetEntity();
    // Without an entity there is nothing to attach behaviours to, but the latch above still
    // stands.
    if (target == nullptr) return;
    const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(parent.GetEntity());
    // The record names the hook's object as the source, with the mind and alignment taken from its
    // Caster state, or an empty mind and no alignment if it has none.
    const Behavior_CasterFields record{parent.GetEntityRef(), caster != nullptr ? caster->Fields.mind : EntityRefMind{},
                                       caster != nullptr ? caster->Fields.alignment : Alignment::None};
    for (const BehaviorTemplateLink& link : applyToHookedTarget) {
        BehaviorTemplate* added = link.Instance();
        if (added == nullptr) continue;
        Behavior* given = Entity::AddComponent(target, added, applyToHookedTargetStackingBehavior);
        // A behaviour that was not added, or whose slot is already inactive, gets no hand-over.
        if (given != nullptr && given->active) given->InitializeCaster(collided, record, kit::FP::Zero);
    }
}

// Skips links that yield no behaviour. Unlike the behaviours given to the hooked target, these get
// no caster hand-over here.
void Hook::AddAll(Character* holder, const std::vector<BehaviorTemplateLink>& templates, Policy policy) {
    for (const BehaviorTemplateLink& link : templates)
        if (BehaviorTemplate* added = link.Instance()) Entity::AddComponent(&holder->_entity, added, policy);
}

} // namespace sim
