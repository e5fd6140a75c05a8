/*
 * Passes the requests of the rules on to the operations for characters, active objects and revive
 * points, mostly after a null test. Its own logic is small and concerns health: HealthRemaining
 * reads the value and the entity form of IsAlive judges it. Heroes and other entities have
 * separate IsAlive overloads, and the pointer type passed in decides which rule applies.
 */
#include "sim/game/rules/world_services.h"

#include "sim/game/abilities/ability_effect.h"
#include "sim/game/characters/character.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/world/active_object.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/game/world/resurrection_point.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"

namespace sim::World {

sim::Character* SpawnCharacter(EntityRefMind mind, kit::FPVector2 position, kit::FP rotation) {
    if (Rules::F().GetMind(mind) == nullptr) return nullptr;
    return CharacterOps::Spawn(mind, position, rotation);
}

void AddEffect(sim::Character* character, BehaviorTemplate* effect, Entity::BehaviorIfAlreadyExists policy) {
    if (character == nullptr || effect == nullptr) return;
    CharacterOps::AddEffect(character, effect, policy);
}

ActiveObject* SpawnActiveObject(const ObjectSetup& setup) {
    static const std::optional<std::string> none;
    static const std::vector<BehaviorTemplateLink> noComponents;
    return ActiveObjectOps::Spawn(
        setup.position, setup.rotation, setup.velocity, setup.viewName != nullptr ? *setup.viewName : none,
        setup.collisionLayer, setup.collider, setup.mass, setup.material != nullptr ? *setup.material : none,
        setup.isTrigger, setup.components != nullptr ? *setup.components : noComponents, nullptr);
}

void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FP chargeTime,
                kit::FPVector2 position, kit::FPVector2 direction, kit::FP magnitude) {
    CastAll({effect}, caster, chargeTime, position, direction, magnitude);
}

void SpawnResurrectionPoint(sim::Character* dead) {
    if (dead != nullptr) ResurrectionPointOps::Spawn(dead);
}

sim::Character* WhoDied(ResurrectionPoint* point) {
    return point != nullptr ? Rules::F().GetCharacter(point->Fields.WhoDied) : nullptr;
}

std::optional<kit::FP> HealthRemaining(Entity* entity) {
    // An empty result means that there is no health to speak of, which differs from a remaining
    // health of 0. IsAlive relies on the difference.
    if (entity == nullptr || !Entity::SupportsDynamicBehaviors(entity)) return std::nullopt;
    if (auto* health = Entity::FindState<Behavior_Health>(entity)) return health->Fields.remaining;
    return std::nullopt;
}

bool IsAlive(Entity* entity) {
    if (entity == nullptr || !entity->_active) return false;
    const auto health = HealthRemaining(entity);
    // An active entity without health counts as alive, while one whose health is exactly 0 is
    // dead.
    return !health || *health > kit::FP::Zero;
}

// Chosen for a Character pointer. Callers that want the entity rule for a hero pass its _entity
// instead, as TeamDies does.
bool IsAlive(sim::Character* character) {
    return CharacterOps::IsAlive(character);
}

sim::Character* NearestEnemy(sim::Character* me, std::optional<kit::FP> maxDistance,
                             const std::function<bool(sim::Character*)>& accept) {
    return me != nullptr ? CharacterOps::NearestEnemy(me, maxDistance, accept) : nullptr;
}

} // namespace sim::World
