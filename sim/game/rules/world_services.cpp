#include "sim/game/rules/world_services.h"

#include "platform/kit/log.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/characters/character.h"
#include "sim/game/minds/asset_lookup.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/world/active_object.h"
#include "sim/game/world/resurrection_point.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim::World {

sim::Character* SpawnCharacter(EntityRefMind mindRef, kit::FPVector2 position, kit::FP rotation) {
    if (Rules::F().GetMind(mindRef) == nullptr) {
        kit::Log::Warn("A pending spawn names a mind that no longer exists");
        return nullptr;
    }
    return CharacterOps::Spawn(mindRef, position, rotation);
}

void AddEffect(sim::Character* character, BehaviorTemplate* effect, Entity::BehaviorIfAlreadyExists policy) {
    if (character == nullptr || effect == nullptr) return;
    Entity::AddComponent(&character->_entity, effect, policy);
}

ActiveObject* SpawnActiveObject(const ObjectSpec& spec) {
    return ActiveObjectOps::Spawn(spec.position, spec.rotation, spec.velocity, spec.viewName, spec.collisionLayer,
                                  spec.collider, spec.mass, {}, spec.isTrigger, spec.components, nullptr);
}

void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FP chargeTime,
                kit::FPVector2 position, kit::FPVector2 direction, kit::FP magnitude) {
    CastAll({effect}, caster, chargeTime, position, direction, magnitude);
}

void SpawnResurrectionPoint(sim::Character* dead) {
    if (dead == nullptr) return;
    ResurrectionPointOps::Spawn(dead);
}

sim::Character* WhoDied(ResurrectionPoint* point) {
    return point != nullptr ? Rules::F().GetCharacter(point->Fields.WhoDied) : nullptr;
}

std::optional<kit::FP> HealthRemaining(Entity* entity) {
    if (entity == nullptr || !Entity::SupportsDynamicBehaviors(entity)) return std::nullopt;
    if (auto* health = Entity::FindState<Behavior_Health>(entity)) return health->Fields.remaining;
    return std::nullopt;
}

bool IsAlive(Entity* entity) {
    if (entity == nullptr || !entity->_active) return false;
    const auto health = HealthRemaining(entity);
    return !health || *health > kit::FP::Zero;
}

sim::Character* NearestEnemy(sim::Character* me, std::optional<kit::FP> maxDistance) {
    return NearestEnemy(me, maxDistance, [](sim::Character*) { return true; });
}

bool MindsAreFriendly(EntityRefMind a, EntityRefMind b) {
    GameRulesData* mode = GameRulesData::Running();
    Frame* f = Frame::Current;
    if (mode == nullptr || f == nullptr) return false;
    return mode->IsFriendly(f->GetMind(a), f->GetMind(b));
}

} // namespace sim::World
