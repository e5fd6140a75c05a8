#include "sim/behaviours/neighbours.h"

#include "platform/kit/log.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <cstring>

namespace sim {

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

void ChangeFPResource(Behavior_FPResource* pool, const Object& parent, kit::FP delta) {
    (void)parent;
    if (pool == nullptr) return;
    pool->Fields.remaining = pool->Fields.remaining + delta;
    if (pool->Fields.remaining < kit::FP::Zero) pool->Fields.remaining = kit::FP::Zero;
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
