#include "sim/behaviours/neighbours.h"

#include "platform/kit/log.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace sim {

bool GameRulesData::IsFriendly(const Alignment& a, const Alignment& b) const {
    return a.hasValue && b.hasValue && std::memcmp(&a.state, &b.state, sizeof(a.state)) == 0;
}

namespace {

Alignment AlignmentOf(Entity* entity) {
    if (auto* character = CastTo<Character>(entity)) return MindAlignment(character->Fields.Mind.Ptr());
    const Behavior_Caster* caster = Entity::FindState<Behavior_Caster>(entity);
    return caster != nullptr ? caster->Fields.alignment : Alignment::None;
}

bool Friendly(const Alignment& a, const Alignment& b) {
    const GameRulesData* rules = CurrentGameRules();
    return rules != nullptr && rules->IsFriendly(a, b);
}

bool IsAbility(Entity* entity) {
    return Entity::FindState<Behavior_AddBehaviorOnCollision>(entity) != nullptr ||
           Entity::FindState<Behavior_DamageOnCollision>(entity) != nullptr;
}

} // namespace

bool EntityCollisionFilter::Includes(const Object& parent, Entity* entity) const {
    if (entity == nullptr) return false;
    const Behavior_Caster* own = Entity::FindState<Behavior_Caster>(parent.GetEntity());
    const Alignment parentSide = own != nullptr ? own->Fields.alignment : Alignment::None;
    for (Clause clause : anyOf) {
        const bool mortal = Entity::FindState<Behavior_Health>(entity) != nullptr;
        bool included = false;
        switch (clause) {
        case Clause::Mortals:
            included = mortal;
            break;
        case Clause::UnfriendlyMortals:
            included = mortal && !Friendly(parentSide, AlignmentOf(entity));
            break;
        case Clause::ActiveObjects:
            included = entity->Type() == EntityTypes::ActiveObject;
            break;
        case Clause::Abilities:
            included = IsAbility(entity);
            break;
        case Clause::UnfriendlyAbilities: {
            const Behavior_Caster* theirs = Entity::FindState<Behavior_Caster>(entity);
            included = IsAbility(entity) &&
                       (own == nullptr || theirs == nullptr || !Friendly(parentSide, theirs->Fields.alignment));
            break;
        }
        case Clause::Anything:
            included = true;
            break;
        case Clause::Characters:
            included = entity->Type() == EntityTypes::Character;
            break;
        case Clause::UnfriendlyCharacters:
            included = entity->Type() == EntityTypes::Character && !Friendly(parentSide, AlignmentOf(entity));
            break;
        default:
            throw std::logic_error("Unhandled clause " + std::to_string(static_cast<std::int32_t>(clause)));
        }
        if (included) return true;
    }
    return false;
}

Alignment MindAlignment(const Mind* mind) {
    Alignment alignment;
    if (mind == nullptr) return alignment;
    static_assert(sizeof(MindFields) >= sizeof(Alignment));
    std::memcpy(&alignment, mind->Fields.bytes.data() + sizeof(MindFields) - sizeof(Alignment), sizeof(Alignment));
    return alignment;
}

InputStruct MindGetInput(Mind* mind) {
    (void)mind;
    return {};
}

InputStruct CharacterGetInput(Character* character, const InputStruct& raw) {
    (void)character;
    return raw;
}

Character_Input* CharacterAddInput(Character* character, CharacterInput* input) {
    if (character == nullptr) return nullptr;
    for (Character_Input& slot : character->Fields.inputs) {
        if (slot.active) continue;
        slot.active = true;
        slot.template_.SetAsset(input);
        return &slot;
    }
    kit::Log::Warn("Ran out of spaces for character inputs");
    return nullptr;
}

MapExtraData* CurrentMapExtraData() {
    Frame* frame = Frame::Current;
    if (frame == nullptr || kit::AssetRegistry::Active() == nullptr) return nullptr;
    const kit::Map* map = frame->Map();
    if (map == nullptr || map->UserAssetGuid.empty()) return nullptr;
    return dynamic_cast<MapExtraData*>(Assets().ByGuid(map->UserAssetGuid));
}

ExtraConstants* CurrentExtraConstants() {
    Frame* frame = Frame::Current;
    if (frame == nullptr || frame->RuntimeConfig() == nullptr || kit::AssetRegistry::Active() == nullptr)
        return nullptr;
    return frame->RuntimeConfig()->constants.Instance();
}

GameRulesData* CurrentGameRules() {
    Frame* frame = Frame::Current;
    if (frame == nullptr || kit::AssetRegistry::Active() == nullptr) return nullptr;
    if (GameRulesData* running = frame->Global()->GameRules.Template.Asset()) return running;
    return frame->RuntimeConfig() != nullptr ? frame->RuntimeConfig()->GameRules.Instance() : nullptr;
}

} // namespace sim
