#pragma once

#include "platform/kit/physics/body.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// What the rules and the minds ask of heroes, spawned objects, revive points and health. The rules reach the rest
/// of the game only through these operations.
namespace sim::World {

/// Creates and sets up the mind's hero at a position and rotation (radians): its mind, template, spawn abilities
/// and their input slots, the spawn behaviours, then the mind's `InitCharacter`. Null when the mind is gone.
sim::Character* SpawnCharacter(EntityRefMind mind, kit::FPVector2 position, kit::FP rotation);

/// Adds an effect to a character under a stacking policy; nothing for a null character or template.
void AddEffect(sim::Character* character, BehaviorTemplate* effect,
               Entity::BehaviorIfAlreadyExists policy = Entity::BehaviorIfAlreadyExists::AddNewCopy);

/// What a spawned object is made of. The view, the material and the behaviours stay with the asset that names
/// them (null for none), so that a spawn copies nothing.
struct ObjectSetup {
    kit::FPVector2 position;
    kit::FP rotation;
    kit::FPVector2 velocity;
    const std::optional<std::string>* viewName = nullptr;
    std::int32_t collisionLayer = 0;
    kit::Shape2D collider;
    kit::FP mass = kit::FP::One;
    const std::optional<std::string>* material = nullptr;
    bool isTrigger = false;
    const std::vector<BehaviorTemplateLink>* components = nullptr;
};
/// Spawns an active object with its behaviours; throws when every active-object slot is live.
ActiveObject* SpawnActiveObject(const ObjectSetup& setup);

/// Casts an ability effect with a caster record at a position, in a direction, with a magnitude.
void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FP chargeTime,
                kit::FPVector2 position, kit::FPVector2 direction, kit::FP magnitude);

/// Leaves a revive point for a fallen hero; the hero stays in the frame.
void SpawnResurrectionPoint(sim::Character* dead);

/// The fallen hero that a revive point keeps, or null when it is gone or unknown.
[[nodiscard]] sim::Character* WhoDied(ResurrectionPoint* point);

/// The remaining health of the entity's health behaviour, or nothing when it carries none.
[[nodiscard]] std::optional<kit::FP> HealthRemaining(Entity* entity);
/// The entity exists and its health, when it has one, is above 0.
[[nodiscard]] bool IsAlive(Entity* entity);
/// A hero lives while it exists and its health is above 0; a hero without health counts as dead.
[[nodiscard]] bool IsAlive(sim::Character* character);

/// The nearest living hero of another, unfriendly mind strictly within `maxDistance` (any distance without one)
/// that the filter accepts; null when there is none. Equal distances keep the earlier slot.
sim::Character* NearestEnemy(sim::Character* me, std::optional<kit::FP> maxDistance,
                             const std::function<bool(sim::Character*)>& accept = {});

} // namespace sim::World
