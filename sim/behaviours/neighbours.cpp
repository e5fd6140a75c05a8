#include "sim/behaviours/neighbours.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace sim {

Alignment MindAlignment(const Mind* mind) {
    return mind != nullptr ? mind->Fields.alignment : Alignment::None;
}

InputStruct MindGetInput(Mind* mind) {
    return mind != nullptr ? MindOps::GetInput(mind) : InputStruct{};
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
