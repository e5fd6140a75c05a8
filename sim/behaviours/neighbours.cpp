/*
 * Small accessors through which behaviours reach minds, characters, rules and constants. Those
 * that start from global state test the current frame and the active asset registry first and give
 * null when either is absent.
 */
#include "sim/behaviours/neighbours.h"

#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim {

Alignment MindAlignment(const Mind* mind) {
    return mind != nullptr ? mind->Fields.alignment : Alignment::None;
}

InputStruct MindGetInput(Mind* mind) {
    return MindOps::GetInput(mind);
}

Character_Input* CharacterAddInput(Character* character, const CharacterInputLink& input) {
    return CharacterOps::AddInput(character, input);
}

const MapExtraData* CurrentMapExtraData() {
    return Frame::Current != nullptr && kit::AssetRegistry::Active() != nullptr ? Rules::Map() : nullptr;
}

ExtraConstants* CurrentExtraConstants() {
    Frame* frame = Frame::Current;
    // The frame is tested before its config is read; the chain stops at the first null.
    if (frame == nullptr || frame->RuntimeConfig() == nullptr || kit::AssetRegistry::Active() == nullptr)
        return nullptr;
    return frame->RuntimeConfig()->constants.Instance();
}

GameRulesData* CurrentGameRules() {
    return Frame::Current != nullptr && kit::AssetRegistry::Active() != nullptr ? GameRulesData::Running() : nullptr;
}

} // namespace sim
