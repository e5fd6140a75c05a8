#pragma once

#include "sim/game/abilities/ability_effect.h"
#include "sim/game/world/active_object.h"

#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <vector>

namespace sim {

class PhysicsMaterialData;

/// Spawns an active object placed by its spawn transform and launched along the cast direction.
class SpawnObject : public AbilityEffectData {
public:
    struct AutoPopulatedByClient {
        std::optional<std::string> viewName;
        std::int32_t collisionLayer = 0;
    };
    /// Where the object appears relative to the cast position (or the caster) and the aim.
    struct SpawnTransform {
        enum class Reference : std::int32_t { CastPosition = 0, Caster = 1 };
        Reference referencePoint = Reference::CastPosition;
        kit::FP distanceForward;
        kit::FP distanceHorizontal;
        kit::FP rotationOffCastDirection;
        kit::FP castDirectionNoiseAmount;

        /// The offset turned by `aim` plus the drag term (up to `maxDragDistance` along the aim as `magnitude`
        /// grows to 1), added to `root`.
        [[nodiscard]] kit::FPVector2 Position(kit::FP aim, kit::FPVector2 root, kit::FP magnitude,
                                              kit::FP maxDragDistance) const;
        /// A draw in (-amount, amount) on the game's generator, made also when the amount is 0.
        [[nodiscard]] kit::FP PickRotationNoise() const;
    };

    using AbilityEffectData::AbilityEffectData;

    AutoPopulatedByClient autoPopulatedByClient;
    kit::FP speed;
    SpawnTransform spawnTransform;
    kit::FP maxDragDistanceUnits;
    std::vector<BehaviorTemplateLink> components;
    bool isTrigger = false;
    kit::FP mass = kit::FP::One;
    Link<PhysicsMaterialData> material;
    kit::Shape2D collider;
    bool inheritParentSpeed = true;
    kit::FP minSpeed;
    std::vector<ActiveObjectExtraCollider> extraTriggerColliders;

    void Cast(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
              kit::FPVector2 castDirection, kit::FP castMagnitude) override;
    /// Spawns the object and hands it the caster; throws "CreateActiveObject returned null" on a full table.
    virtual ActiveObject* Spawn(Behavior_CasterFields caster, kit::FP chargeTime, kit::FPVector2 castPosition,
                                kit::FPVector2 castDirection, kit::FP castMagnitude);
};

BOOST_DESCRIBE_ENUM(SpawnObject::SpawnTransform::Reference, CastPosition, Caster)
BOOST_DESCRIBE_STRUCT(SpawnObject::AutoPopulatedByClient, (), (viewName, collisionLayer))
BOOST_DESCRIBE_STRUCT(SpawnObject::SpawnTransform, (),
                      (referencePoint, distanceForward, distanceHorizontal, rotationOffCastDirection,
                       castDirectionNoiseAmount))
BOOST_DESCRIBE_STRUCT(SpawnObject, (AbilityEffectData),
                      (autoPopulatedByClient, speed, spawnTransform, maxDragDistanceUnits, components, isTrigger, mass,
                       material, collider, inheritParentSpeed, minSpeed, extraTriggerColliders))

} // namespace sim
