/*
 * Decides when an object or a behaviour ends. DestroyAfter needs Reset to load the countdown that
 * Update then spends, while DestroyIfCasterDies stores nothing and looks up the caster afresh at
 * each update. DestroyBehaviors removes behaviour slots and leaves the entity itself alone; the
 * other three destroy the parent entity.
 */
#include "sim/behaviours/destruction.h"

#include "sim/state/entity_behaviors.h"

namespace sim {

void DestroyAfter::Reset(Behavior* slot, Behavior_DestroyAfter* state, Object parent) {
    (void)slot, (void)parent;
    if (state != nullptr) state->Fields.Lifetime = lifetimeInSeconds;
}

void DestroyAfter::Update(Behavior* slot, Behavior_DestroyAfter* state, Object parent) {
    (void)slot;
    if (state == nullptr) {
        // Without its countdown the lifetime could never end: an active object goes at once.
        if (parent.GetEntityRef().Type() == EntityTypes::ActiveObject)
            Frame::Current->DestroyEntity(parent.GetEntityRef());
        return;
    }
    state->Fields.Lifetime -= Frame::Current->DeltaTime();
    // A lifetime of 1 with steps of 0.25 reaches exactly 0 at the fourth update and ends there. A
    // lifetime of zero ends at the first update.
    if (state->Fields.Lifetime <= kit::FP::Zero) Frame::Current->DestroyEntity(parent.GetEntityRef());
}

void DestroyIfCasterDies::Update(Behavior* slot, Behavior_DestroyIfCasterDies* state, Object parent) {
    (void)slot, (void)state;
    Entity* entity = parent.GetEntity();
    const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(entity);
    // Without a Caster state there is nobody to outlive, so the parent stays.
    if (caster == nullptr) return;
    Entity* body = Frame::Current->GetEntity(caster->Fields.character);
    // A body without health cannot die: it counts as alive.
    const Behavior_Health* health = body != nullptr ? Entity::FindState<Behavior_Health>(body) : nullptr;
    const bool dead = body == nullptr || (health != nullptr && health->Fields.remaining <= kit::FP::Zero);
    if (dead) Frame::Current->DestroyEntity(entity);
}

void DestroyBehaviors::Initialize(Behavior* slot, Behavior_DestroyBehaviors* state, Object parent) {
    (void)state;
    Entity* entity = parent.GetEntity();
    for (const BehaviorTemplateLink& link : behaviors) {
        if (!link.Guid) continue;
        // The behaviour's own template may be listed, so its own slot is passed over here and
        // removed once, after the loop.
        for (Behavior* listed : Components(entity, *link.Guid))
            if (listed != slot) listed->Destroy(false);
    }
    slot->Destroy(false);
}

void DestroyOnCollision::Collision(Behavior* slot, Behavior_DestroyOnCollision* state, Object parent, Object collided,
                                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)slot, (void)state, (void)firstCollisionFrame;
    if (isTrigger && !includeTriggers) return;
    // The static test comes first so that only a dynamic object is asked for its entity.
    if (onlyIfCollidedWithACharacter && (collided.IsStatic() || CastTo<Character>(collided.GetEntity()) == nullptr))
        return;
    // A static parent has no entity to destroy, so contact leaves it in place.
    if (parent.IsDynamic()) Frame::Current->DestroyEntity(parent.GetEntityRef());
}

} // namespace sim
