#include "sim/game/characters/mind_access.h"
namespace sim::MindAccess {
Alignment AlignmentOf(const Mind*) {
    return Alignment::None;
}
Alignment AlignmentOf(EntityRefMind) {
    return Alignment::None;
}
bool IsPlayerMind(const Mind*) {
    return false;
}
void SetPlayerState(const Mind*, Player_state) {}
InputStruct InputOf(const Mind*) {
    return {};
}
CharacterData* CharacterTemplateOf(const Mind*) {
    return nullptr;
}
AbilityData* AbilityOnSpawn(const Mind*, int) {
    return nullptr;
}
AssetRef<MindData> TemplateRefOf(const Mind*) {
    return {};
}
void InitCharacter(Mind*, sim::Character*) {}
bool IsFriendly(const Alignment&, const Alignment&) {
    return false;
}
const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawn() {
    return nullptr;
}
const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawnToHumans() {
    return nullptr;
}
bool ModeIsSingleplayer() {
    return false;
}
std::optional<std::int32_t> LivesPerPlayer() {
    return std::nullopt;
}
std::int32_t LivesRemaining(const Mind*) {
    return 0;
}
} // namespace sim::MindAccess
