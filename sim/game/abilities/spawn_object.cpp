/*
 * Turns one cast into one launched object. Spawn first settles a reference point and direction,
 * from the cast or from the caster's transform, and derives the object's place from them. It then
 * bends the direction by noise and a fixed turn, which sets the object's facing and velocity. The
 * created object is handed its caster last, and Cast is the same path with the result dropped.
 */
#include "sim/game/abilities/spawn_object.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/state/frame.h"

namespace sim {

kit::FPVector2 SpawnObject::SpawnTransform::Position(kit::FP aim, kit::FPVector2 root, kit::FP magnitude,
                                                     kit::FP maxDragDistance) const {
    // In the unrotated frame X is sideways and Y is forward, since aim is measured from Up. With
    // aim 0, forward 2, drag limit 3 and magnitude 0.5, the object lands 2 + 1.5 = 3.5 above the
    // root.
    const kit::FPVector2 offset = kit::FPMath::Rotate({distanceHorizontal, distanceForward}, aim);
    const kit::FPVector2 drag =
        kit::FPMath::Normalize(kit::FPMath::Rotate(kit::FPVector2::Up, aim)) * maxDragDistance * magnitude;
    return root + offset + drag;
}

kit::FP SpawnObject::SpawnTransform::PickRotationNoise() const {
    // Skipping the draw for a zero amount would shift later draws from this shared generator.
    return Frame::Current->Global()->Rand.LowFidelityBetween(-castDirectionNoiseAmount, castDirectionNoiseAmount);
}

void SpawnObject::Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                       kit::FPVector2 castDirection, kit::FP castMagnitude) {
    Spawn(caster, chargeTime, castPosition, castDirection, castMagnitude);
}

ActiveObject* SpawnObject::Spawn(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                                 kit::FPVector2 castDirection, kit::FP castMagnitude) {
    Frame& f = *Frame::Current;
    Entity* e = f.GetEntity(caster.character);
    const kit::Transform2D* casterTransform = e != nullptr ? Entity::GetTransform2D(e) : nullptr;
    kit::FPVector2 p = castPosition;
    kit::FPVector2 d = castDirection;
    if (spawnTransform.referencePoint == SpawnTransform::Reference::Caster) {
        if (casterTransform != nullptr) {
            p = casterTransform->Position;
            d = kit::FPMath::Forward(casterTransform->Rotation);
        } else {
            // The cast position and direction stay in use, so the object still spawns.
            kit::Log::Error(kit::Format("{0} is null but reference point is {1}", "casterCharacter", "Caster"));
        }
    }
    // Taken before the noise is added, so noise alters the flight and facing but not the spawn
    // point.
    const kit::FP aim = kit::FPMath::SignedAngle(kit::FPVector2::Up, d);
    const kit::FPVector2 position = spawnTransform.Position(aim, p, castMagnitude, maxDragDistanceUnits);
    const kit::FP noise = spawnTransform.PickRotationNoise();
    const kit::FPVector2 direction = kit::FPMath::Rotate(d, noise + spawnTransform.rotationOffCastDirection);
    const kit::FP rotation = kit::FPMath::SignedAngle(kit::FPVector2::Up, direction);
    kit::FP launch = speed;
    if (inheritParentSpeed) {
        const kit::PhysicsBody2D* body = e != nullptr ? Entity::GetDynamicBody(e) : nullptr;
        // Adds only the part of the caster's velocity that lies along the launch: speed 5,
        // direction (0, 1) and velocity (3, 2) give 7.
        if (body != nullptr)
            launch += direction.X * body->Velocity.X + direction.Y * body->Velocity.Y;
        else
            kit::Log::Warn("Cannot inherit speed without a caster");
    }
    // A caster moving backwards can push launch below zero, and the floor then applies: 5 - 8 = -3
    // becomes 1 when minSpeed is 1.
    const kit::FPVector2 velocity = direction * kit::FPMath::Max(launch, minSpeed);
    ActiveObject* object = ActiveObjectOps::Spawn(position, rotation, velocity, autoPopulatedByClient.viewName,
                                                  autoPopulatedByClient.collisionLayer, collider, mass, material.Guid,
                                                  extraTriggerColliders, isTrigger, components, this);
    ActiveObjectOps::InitializeCaster(object, caster, chargeTime);
    return object;
}

} // namespace sim
