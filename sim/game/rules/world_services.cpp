#include "sim/game/rules/world_services.h"

#include "platform/kit/log.h"
#include "sim/game/minds/asset_lookup.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim::World {

namespace {

const ExtraConstants* Constants() {
    const auto* config = Frame::Current != nullptr ? Frame::Current->RuntimeConfig() : nullptr;
    return config != nullptr ? TryInstance(config->constants) : nullptr;
}

void AddWithCaster(sim::Character* character, const std::vector<BehaviorTemplateLink>& links,
                   const Behavior_CasterFields& caster) {
    for (const auto& link : links) {
        BehaviorTemplate* effect = TryInstance(link);
        if (effect == nullptr) continue;
        Behavior* slot = Entity::AddComponent(&character->_entity, effect);
        if (slot != nullptr && slot->active)
            slot->InitializeCaster(Object::Dynamic(character->_entity._ref), caster, {});
    }
}

/// A hero's body: a circle of half a unit, mass 1.
constexpr kit::FP HeroRadius = kit::FP::Half;

} // namespace

sim::Character* SpawnCharacter(EntityRefMind mindRef, kit::FPVector2 position, kit::FP rotation) {
    Frame& f = Rules::F();
    Mind* mind = f.GetMind(mindRef);
    if (mind == nullptr) {
        kit::Log::Warn("A pending spawn names a mind that no longer exists");
        return nullptr;
    }
    sim::Character* character = f.CreateCharacterWithNullCheck();
    character->Fields.Template = mind->Fields._CharacterTemplate;
    character->DynamicBody = kit::PhysicsBody2D::CreateDynamic(kit::Shape2D::Circle(HeroRadius), kit::FP::One, {});
    character->Transform2D.Position = position;
    character->Transform2D.Rotation = rotation;
    const ExtraConstants* constants = Constants();
    for (int i = 0; i < MindFields::abilitiesOnSpawnSize; ++i) {
        if (mind->Fields.abilitiesOnSpawn[i]._id == 0) continue;
        character->Fields.inputs[i].active = true;
        character->Fields.Abilities[i].template_ = mind->Fields.abilitiesOnSpawn[i];
        character->Fields.Abilities[i].CooldownRemainingInSeconds = kit::FP::Zero;
        if (constants != nullptr && constants->abilityInput.Guid && kit::AssetRegistry::Active() != nullptr)
            if (const kit::Asset* input = kit::AssetRegistry::Active()->ByGuid(*constants->abilityInput.Guid))
                character->Fields.inputs[i].template_ = AssetRef<CharacterInput>(input->Id());
        character->Fields.inputs[i].state.ability.abilityIdx = i;
    }
    character->Fields.Mind = mindRef;
    MindData* data = MindOps::Template(mind);
    if (data != nullptr) data->InitCharacter(character, mind->Fields.State);
    const Behavior_CasterFields caster{character->_entity._ref, mindRef, mind->Fields.alignment};
    if (constants != nullptr) AddWithCaster(character, constants->applyOnSpawn, caster);
    if (GameRulesData* mode = GameRulesData::Running()) {
        AddWithCaster(character, mode->applyOnSpawn, caster);
        if (dynamic_cast<PlayerMind*>(data) != nullptr) AddWithCaster(character, mode->applyOnSpawnToHumans, caster);
    }
    if (dynamic_cast<PlayerMind*>(data) != nullptr) {
        const int player = mind->Fields.State.PlayerMind.Player;
        if (player >= 0 && player < globals_::PlayersSize) f.Global()->Players[player].State = Player_state::Alive;
    }
    return character;
}

void AddEffect(sim::Character* character, BehaviorTemplate* effect, Entity::BehaviorIfAlreadyExists policy) {
    if (character == nullptr || effect == nullptr) return;
    Entity::AddComponent(&character->_entity, effect, policy);
}

ActiveObject* SpawnActiveObject(const ObjectSpec& spec) {
    Frame& f = Rules::F();
    ActiveObject* object = f.CreateActiveObjectWithNullCheck();
    object->Transform2D.Position = spec.position;
    object->Transform2D.Rotation = spec.rotation;
    if (spec.collider.Type != kit::ShapeType::None) {
        object->DynamicBody = kit::PhysicsBody2D::CreateDynamic(spec.collider, spec.mass, {});
        object->DynamicBody.Layer = spec.collisionLayer;
        object->DynamicBody.Velocity = spec.velocity;
        if (spec.isTrigger) object->DynamicBody.Flags |= kit::BodyIsTrigger;
    }
    if (spec.viewName && kit::AssetRegistry::Active() != nullptr)
        if (const kit::Asset* view = kit::AssetRegistry::Active()->ByGuid(*spec.viewName))
            object->View._view = view->Id();
    for (const auto& link : spec.components)
        if (BehaviorTemplate* behaviour = TryInstance(link)) Entity::AddComponent(&object->_entity, behaviour);
    return object;
}

void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FP chargeTime,
                kit::FPVector2 position, kit::FPVector2 direction, kit::FP magnitude) {
    (void)effect, (void)caster, (void)chargeTime, (void)position, (void)direction, (void)magnitude;
}

void SpawnResurrectionPoint(sim::Character* dead) {
    if (dead == nullptr) return;
    ResurrectionPoint* point = Rules::F().CreateResurrectionPointWithNullCheck();
    point->Transform2D.Position = dead->Transform2D.Position;
}

sim::Character* WhoDied(ResurrectionPoint* point) {
    (void)point;
    return nullptr;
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
