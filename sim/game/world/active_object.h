#pragma once

#include "platform/kit/physics/body.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"
#include "sim/state/system_base.h"

#include <boost/describe.hpp>

#include <optional>
#include <span>
#include <string>
#include <vector>

/// Spawned things with a body and up to 16 behaviour slots: projectiles, mines, bombs, areas, the map's
/// permanent objects. They act only through their behaviours.
namespace sim {

class AbilityEffectData;
class PhysicsMaterialData;

/// An extra trigger collider of a spawned object, riding at an offset from it.
struct ActiveObjectExtraCollider {
    kit::FPVector2 offsetFromParentPosition;
    kit::FP offsetFromParentRotation;
    kit::Shape2D config;
    std::int32_t collisionLayer = 0;
};

BOOST_DESCRIBE_STRUCT(ActiveObjectExtraCollider, (),
                      (offsetFromParentPosition, offsetFromParentRotation, config, collisionLayer))

namespace ActiveObjectOps {

/// Creates an active object, its auxiliary colliders and its behaviours (the constants' `addToAllActiveObjects`
/// first, then `components`), without a caster hand-over. Throws "CreateActiveObject returned null" or
/// "CreateAuxiliaryCollider returned null" on a full table, and the error of `InitDynamicBody`.
ActiveObject* Spawn(kit::FPVector2 position, kit::FP rotation, kit::FPVector2 velocity,
                    const std::optional<std::string>& viewName, std::int32_t collisionLayer,
                    const kit::Shape2D& collider, kit::FP mass, const std::optional<std::string>& material,
                    std::span<const ActiveObjectExtraCollider> extraTriggerColliders, bool isTrigger,
                    const std::vector<BehaviorTemplateLink>& components, const AbilityEffectData* template_);
/// The same without extra colliders.
ActiveObject* Spawn(kit::FPVector2 position, kit::FP rotation, kit::FPVector2 velocity,
                    const std::optional<std::string>& viewName, std::int32_t collisionLayer,
                    const kit::Shape2D& collider, kit::FP mass, const std::optional<std::string>& material,
                    bool isTrigger, const std::vector<BehaviorTemplateLink>& components,
                    const AbilityEffectData* template_);
/// Sets up a body from a shape; a shape of type none leaves the body as it is, and with a velocity throws
/// std::invalid_argument "Can't use ActiveObject.Spawn velocity without a collider. Do you want a trigger
/// collider?".
void InitDynamicBody(kit::PhysicsBody2D* body, const kit::Shape2D& config, const std::optional<std::string>& material,
                     kit::FP mass, bool isTrigger, kit::FPVector2 velocity, std::int32_t collisionLayer);
/// Hands the caster record to every active slot in slot order.
void InitializeCaster(ActiveObject* object, const Behavior_CasterFields& caster, kit::FP chargeTime);
/// Adds a behaviour with `AddNewCopy`; the slot is dropped.
void AddComponent(ActiveObject* object, BehaviorTemplate* template_);
/// Queues the object's destruction for the end of the tick.
void Destroy(ActiveObject* object);

} // namespace ActiveObjectOps

} // namespace sim
