/*
 * Behaviours that bring objects into the world or change them once a moment has come: a timer
 * running out, a collision, a cast, a landing. The timer and collision spawners share
 * `SpawnerCast`, while `KeepObjectSpawned` calls the spawner itself because it must remember the
 * object it made. Progress such as timers and the spawned reference lives in the state entity, the
 * settings in the template, so the methods first check that the state exists.
 */
#include "sim/behaviours/spawners.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/behaviours/object_pose.h"
#include "sim/state/entity_behaviors.h"

#include <exception>
#include <string>

namespace sim {
namespace {

/// The spawner's cast: from a dynamic parent with the parent as body and the mind and side of its first Caster;
/// from a static collider with the empty record. A spawn that fails (no object slot free) is logged and skipped,
/// so that the hook that made it goes on.
void SpawnerCast(const AbilityEffectDataLink& link, const Object& parent) {
    AbilityEffectData* effect = link.Instance();
    if (effect == nullptr) return;
    Behavior_CasterFields record{};
    if (parent.IsDynamic()) {
        // The parent becomes the body even when it has no Caster; mind and side then keep their
        // empty values.
        record.character = parent.GetEntityRef();
        if (const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(parent.GetEntity())) {
            record.mind = caster->Fields.mind;
            record.alignment = caster->Fields.alignment;
        }
    }
    try {
        // Position and forward are read inside the try block, so an exception from
        // `ObjectPosition` is logged as well.
        effect->Cast(record, kit::FP::Zero, ObjectPosition(parent), ObjectForward(parent), kit::FP::Zero);
    } catch (const std::exception& error) {
        kit::Log::Error(std::string("Spawn from ") + parent.ToString() + " failed: " + error.what());
    }
}

} // namespace

void SpawnObjectOnTimer::Spawn(Behavior_SpawnObjectOnTimer* state, Object parent) const {
    (void)state;
    SpawnerCast(spawnObject, parent);
}

void SpawnObjectOnTimer::Reset(Behavior* slot, Behavior_SpawnObjectOnTimer* state, Object parent) {
    (void)slot, (void)parent;
    if (state == nullptr) return;
    state->Fields.Spawned = false;
    state->Fields.Timer = timerInSeconds;
}

void SpawnObjectOnTimer::Update(Behavior* slot, Behavior_SpawnObjectOnTimer* state, Object parent) {
    if (state == nullptr) return;
    // With a timer of 1 second and ticks of 0.25 the spawn comes at the fourth tick, when the
    // timer reaches exactly zero.
    state->Fields.Timer -= Frame::Current->DeltaTime();
    if (state->Fields.Timer > kit::FP::Zero || state->Fields.Spawned) return;
    Spawn(state, parent);
    state->Fields.Spawned = true;
    // Must follow the line that sets `Spawned`, since `Reset` clears the flag and refills the
    // timer for the next round. With `onlySpawnOnce` the flag stays set until `Reset` is called
    // from elsewhere.
    if (!onlySpawnOnce) Reset(slot, state, parent);
}

void SpawnObjectOnCollision::Collision(Behavior* slot, Behavior_SpawnObjectOnCollision* state, Object parent,
                                       Object collided, IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) {
    (void)state;
    if (isTrigger && ignoreTriggers) return;
    if (when == When::FirstCollisionFrame && !firstCollisionFrame.Get()) return;
    // A character is recognised by having a health state, not by its entity type, so anything else
    // with health passes too.
    if (onlyIfCollidedWithACharacter &&
        (collided.IsStatic() || Entity::FindState<Behavior_Health>(collided.GetEntity()) == nullptr))
        return;
    SpawnerCast(spawnObject, parent);
    // A cast that failed also counts as the one spawn, because `SpawnerCast` does not pass its
    // exception on.
    if (when == When::Once && slot->active) slot->Destroy(false);
}

void KeepObjectSpawned::InitializeCaster(Behavior* slot, Behavior_KeepObjectSpawned* state, Object parent,
                                         Behavior_CasterFields caster, kit::FP chargeTime) {
    (void)parent;
    if (state == nullptr) return;
    auto* spawner = dynamic_cast<SpawnObject*>(spawn.Instance());
    // Null covers both an empty link and a link to an effect of another kind.
    if (spawner == nullptr) {
        kit::Log::Warn(ClassName() + ".spawn does not point to a SpawnObject");
        slot->Destroy(false);
        return;
    }
    Entity* body = Frame::Current->GetEntity(caster.character);
    kit::Transform2D* transform = body != nullptr ? Entity::GetTransform2D(body) : nullptr;
    if (transform == nullptr) {
        kit::Log::Warn(ClassName() + " was cast without a caster body. It will have no effect.");
        slot->Destroy(false);
        return;
    }
    // The fallback aim is the body's own facing with magnitude zero; it stays for bodies that are
    // not characters.
    kit::FPVector2 direction = transform->Forward();
    kit::FP magnitude = kit::FP::Zero;
    if (auto* character = CastTo<Character>(body)) {
        // A character without a mind has no aim: it casts ahead of itself.
        if (Mind* mind = character->Fields.Mind.Ptr()) {
            const InputStruct input = MindGetInput(mind);
            direction = kit::FPMath::Normalize(input.UnnormalizedCastDirection_WorldCoordinates);
            // The magnitude comes from a peer: kept within 0..1 like every cast magnitude.
            magnitude = kit::FPMath::Clamp01(input.castMagnitude);
        }
    }
    ActiveObject* spawned = spawner->Spawn(caster, chargeTime, transform->Position, direction, magnitude);
    // When nothing was spawned the reference is set to `None`, so `OnDestroy` finds nothing to
    // remove.
    state->Fields.spawned = spawned != nullptr ? spawned->GetRef() : EntityRefActiveObject::None;
}

void KeepObjectSpawned::OnDestroy(Behavior_KeepObjectSpawned* state) {
    if (state == nullptr || whenBehaviorIsDestroyed != WhenBehaviorIsDestroyed::DestroyObject) return;
    // The reference is resolved only now, as the object may have gone before the behaviour did.
    if (ActiveObject* kept = state->Fields.spawned.Ptr()) Frame::Current->DestroyEntity(&kept->_entity);
}

void Mine::Reset(Behavior* slot, Behavior_Mine* state, Object parent) {
    (void)slot, (void)parent;
    // Zero and empty differ here: zero means the flight has just begun, empty means the mine has
    // landed and `Update` leaves it alone.
    if (state != nullptr) state->Fields.timeInFlight = kit::FP::Zero;
}

void Mine::Update(Behavior* slot, Behavior_Mine* state, Object parent) {
    (void)slot;
    if (state == nullptr || !state->Fields.timeInFlight.HasValue()) return;
    const kit::FP flown = state->Fields.timeInFlight.Value() + Frame::Current->DeltaTime();
    state->Fields.timeInFlight = flown;
    // With a flight time of 0.5 and ticks of 0.25 the mine lands at the second tick.
    if (flown >= timeInFlight) Land(state, parent);
}

void Mine::Land(Behavior_Mine* state, Object parent) const {
    // Emptied before anything else, so landing happens once per flight even if the parent entity
    // is gone.
    if (state != nullptr) state->Fields.timeInFlight.Reset();
    Entity* entity = parent.GetEntity();
    if (entity == nullptr) return;
    if (kit::PhysicsBody2D* body = Entity::GetDynamicBody(entity)) body->Velocity = kit::FPVector2::Zero;
    for (const BehaviorTemplateLink& link : addOnLanding) {
        BehaviorTemplate* added = link.Instance();
        if (added == nullptr) {
            kit::Log::Warn("Mine: Invalid component in list of components to add. Skipping...");
            // One bad link does not keep the remaining behaviours from being added.
            continue;
        }
        Entity::AddComponent(entity, added);
    }
}

void AddViewObject::Initialize(Behavior* slot, Behavior_AddViewObject* state, Object parent) {
    (void)slot;
    InitializeView(state, parent, autoGeneratedByClient.viewName);
    // A static collider has no transform to copy: the view starts at the collider.
    if (state != nullptr && parent.IsStatic()) {
        state->Transform2D.Position = ObjectPosition(parent);
        state->Transform2D.Rotation = kit::FP::Zero;
    }
}

} // namespace sim
