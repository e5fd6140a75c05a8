/*
 * Applies ability effects by editing the simulation state of the current frame, mostly that of the
 * casting entity. Effects that need the caster look it up again on each cast, and those that touch
 * its behaviours also stop when it cannot hold dynamic ones. From there the path runs from a
 * behaviour slot to the separate state entity it refers to, or to a template that implements a
 * hook. Attaching to a static collider and setting the spawn point do not read the caster.
 */
#include "sim/game/abilities/caster_effects.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/characters/effect_hooks.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

#include <cstring>

namespace sim {

namespace {

/// The caster entity, or null when it no longer exists: the effect is then skipped.
Entity* CasterEntity(const Behavior_CasterFields& caster) {
    return Frame::Current->GetEntity(caster.character);
}

/// Every state of kind K among the entity's active slots, in slot order.
template <class K, class Visit>
void ForEachState(Entity* entity, Visit visit) {
    // A slot only refers to its state, which is an entity of its own. The cast gives null for
    // another kind, so slots of other behaviours are passed over.
    for (Behavior* slot : ActiveComponents(entity))
        if (auto* state = CastTo<K>(Frame::Current->GetEntity(slot->state))) visit(*state);
}

/// A field of a state record by its byte offset, for records whose layout is fixed by the snapshot.
template <class Field, class Record>
Field ReadField(const Record& record, std::size_t offset) {
    Field value;
    // Copying bytes avoids a typed pointer into the record, so the offset need not be aligned for
    // Field. Field must be trivially copyable, and offset plus its size must stay within the
    // record.
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}
template <class Field, class Record>
void WriteField(Record& record, std::size_t offset, const Field& value) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, &value, sizeof value);
}

} // namespace

void AddBehaviorToCaster::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2, kit::FPVector2,
                               kit::FP) {
    Entity* e = CasterEntity(caster);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e)) return;
    const Object parent = Object::Dynamic(caster.character);
    for (const auto& link : components) {
        BehaviorTemplate* behaviour = LinkedAsset(link);
        if (behaviour == nullptr) continue;
        Behavior* slot = Entity::AddComponent(e, behaviour, stackingBehavior);
        // AddComponent may yield no slot or an inactive one, and neither receives the caster
        // record.
        if (slot != nullptr && slot->active) slot->InitializeCaster(parent, caster, chargeTime);
    }
}

void AddBehaviorToStatic::Cast(Behavior_CasterFields, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    const StaticColliderBakedData* collider = LinkedAsset(staticCollider);
    BehaviorTemplate* behaviour = LinkedAsset(behavior);
    if (collider == nullptr || behaviour == nullptr) return;
    Object::Static(collider->staticColliderIdx).AddComponent(behaviour);
}

void IncreaseStackSize::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    BehaviorTemplate* behaviour = LinkedAsset(stackBehavior);
    // A dynamic_cast of null is null, so an unresolved link and a template of another type both
    // end in the error below. This runs before the caster is looked up, so it is logged even when
    // the caster is gone.
    auto* stack = dynamic_cast<StackHook*>(behaviour);
    if (stack == nullptr) {
        kit::Log::Error(
            kit::Format("{0} is not a {1}", behaviour != nullptr ? behaviour->Guid() : "null", "PowerupStack"));
        return;
    }
    Entity* e = CasterEntity(caster);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e)) return;
    Behavior* slot = Entity::GetComponent(e, behaviour->Guid());
    if (slot == nullptr) return;
    stack->IncreaseStackSize(slot->state, Object::Dynamic(caster.character), amount);
}

void ModifyDamage::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    Entity* e = CasterEntity(caster);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e)) return;
    // The record starts with the damage, then the multiplier.
    constexpr std::size_t multiplierOffset = 8;
    ForEachState<Behavior_DamageOnCollision>(e, [this](Behavior_DamageOnCollision& state) {
        // The result is stored back, so casts compound: with multiplier 1.5 and max 2, a stored 1
        // becomes 1.5, then 2 instead of 2.25. The cap also lowers a value that was already above
        // it.
        kit::FP value = ReadField<kit::FP>(state.Fields, multiplierOffset) * multiplier;
        if (max > kit::FP::Zero) value = kit::FPMath::Min(value, max);
        WriteField(state.Fields, multiplierOffset, value);
    });
}

void ExtendLifetime::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    Entity* e = CasterEntity(caster);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e)) return;
    ForEachState<Behavior_DestroyAfter>(e, [this](Behavior_DestroyAfter& state) { state.Fields.Lifetime += amount; });
    ForEachState<Behavior_CastAfter>(e, [this](Behavior_CastAfter& state) { state.Fields.remaining += amount; });
    // The record holds the spawned flag, then the timer from byte 4 on.
    constexpr std::size_t timerOffset = 4;
    ForEachState<Behavior_SpawnObjectOnTimer>(e, [this](Behavior_SpawnObjectOnTimer& state) {
        WriteField(state.Fields, timerOffset, ReadField<kit::FP>(state.Fields, timerOffset) + amount);
    });
}

void ClearTracker::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    Entity* e = CasterEntity(caster);
    if (e == nullptr || !Entity::SupportsDynamicBehaviors(e)) return;
    auto* tracker = Entity::FindState<Behavior_TrackerResource>(e);
    if (tracker == nullptr) return;
    // The reference has to be read here, before the next line empties it. The tracker behaviour
    // itself stays on the caster.
    if (destroyTracker) Frame::Current->DestroyEntity(tracker->Fields.tracking.GetEntity());
    tracker->Fields.tracking = Object::none;
}

void DestroyComponent::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    Entity* e = CasterEntity(caster);
    // Every failed step gives a null slot, so the warning below covers a missing caster and an
    // empty link as well as a behaviour that is not there.
    Behavior* slot = e != nullptr && Entity::SupportsDynamicBehaviors(e) && what.Guid
                         ? Entity::GetComponent(e, *what.Guid)
                         : nullptr;
    if (slot != nullptr) {
        slot->Destroy(false);
        return;
    }
    if (ifNotFound == IfNotFound::Warn)
        kit::Log::Warn(
            kit::Format("Could not find {0} to destroy on {1}.", what.Guid.value_or(""), caster.character.ToString()));
}

void DestroyParent::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    if (Entity* e = CasterEntity(caster)) e->Destroy();
}

void InvokeCallback::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2, kit::FPVector2, kit::FP) {
    Frame& f = *Frame::Current;
    Entity* target = CasterEntity(caster);
    if (target == nullptr || !Entity::SupportsDynamicBehaviors(target)) return;
    // With `on` set, the callback is sought on the kept object: caster slot, then its state, then
    // the spawned object. A break in that chain ends the cast instead of falling back to the
    // caster.
    if (on.Guid) {
        Behavior* keeper = Entity::GetComponent(target, *on.Guid);
        auto* kept = keeper != nullptr ? CastTo<Behavior_KeepObjectSpawned>(f.GetEntity(keeper->state)) : nullptr;
        ActiveObject* object = kept != nullptr ? f.GetActiveObject(kept->Fields.spawned) : nullptr;
        if (object == nullptr) return;
        target = &object->_entity;
    }
    // Built from the target's own reference, so after a redirect the hook gets the kept object as
    // parent, not the caster.
    const Object parent = Object::Dynamic(target->_ref);
    for (Behavior* slot : ActiveComponents(target)) {
        if (auto* hook = dynamic_cast<CallbackHook*>(slot->Template())) {
            hook->Invoke(slot, slot->state, parent);
            return;
        }
    }
}

void SingleplayerSetSpawn::Cast(Behavior_CasterFields, kit::FP, kit::FPVector2 castPosition, kit::FPVector2, kit::FP) {
    if (!MindAccess::ModeIsSingleplayer()) {
        kit::Log::Warn(
            kit::Format("{0} is being called outside of a singleplayer game mode. Ignoring..", "SingleplayerSetSpawn"));
        return;
    }
    auto& state = Frame::Current->Global()->GameRules.State.singleplayer;
    state.spawnPosition = castPosition;
    // The angle is taken from Up to the position seen as a vector from the origin, so a point
    // straight along Up gives 0.
    state.spawnRotation = kit::FPMath::SignedAngle(kit::FPVector2::Up, castPosition);
}

} // namespace sim
