/*
 * Answers questions about minds and the running mode so that callers need not handle null minds,
 * unresolved references or a missing mode: such cases give none, null, zero or false. Mind queries
 * go through MindOps or read the mind's fields; mode queries start from GameRulesData::Running()
 * and test its type where the answer depends on it. SetPlayerState and InitCharacter are the two
 * that can change state.
 */
#include "sim/game/characters/mind_access.h"

#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

namespace sim::MindAccess {

Alignment AlignmentOf(const Mind* mind) {
    return mind != nullptr ? mind->Fields.alignment : Alignment::None;
}

Alignment AlignmentOf(EntityRefMind mind) {
    return Frame::Current != nullptr ? AlignmentOf(Frame::Current->GetMind(mind)) : Alignment::None;
}

bool IsPlayerMind(const Mind* mind) {
    return MindOps::TemplateIs<PlayerMind>(mind);
}

void SetPlayerState(const Mind* mind, Player_state state) {
    if (!IsPlayerMind(mind) || Frame::Current == nullptr) return;
    // The state is a union, so the player index may be read only after IsPlayerMind has shown that
    // PlayerMind is the member in use.
    const int player = mind->Fields.State.PlayerMind.Player;
    if (player < 0 || player >= globals_::PlayersSize) return;
    Frame::Current->Global()->Players[player].State = state;
}

InputStruct InputOf(const Mind* mind) {
    return MindOps::GetInput(mind);
}

CharacterData* CharacterTemplateOf(const Mind* mind) {
    return mind != nullptr ? ReferencedAsset(mind->Fields._CharacterTemplate) : nullptr;
}

AbilityData* AbilityOnSpawn(const Mind* mind, int i) {
    if (mind == nullptr || i < 0 || i >= MindFields::abilitiesOnSpawnSize) return nullptr;
    return ReferencedAsset(mind->Fields.abilitiesOnSpawn[i]);
}

AssetRef<MindData> TemplateRefOf(const Mind* mind) {
    return mind != nullptr ? mind->Fields._Template : AssetRef<MindData>{};
}

void InitCharacter(Mind* mind, sim::Character* character) {
    // The state goes in by reference, so what the controller writes stays in the mind.
    if (const MindData* data = MindOps::Template(mind)) data->InitCharacter(character, mind->Fields.State);
}

bool IsFriendly(const Alignment& a, const Alignment& b) {
    const GameRulesData* mode = GameRulesData::Running();
    return mode != nullptr && mode->IsFriendly(a, b);
}

const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawn() {
    const GameRulesData* mode = GameRulesData::Running();
    // Points into the mode's own asset, so nothing is copied; null means no running mode, while a
    // mode without spawn effects gives an empty list.
    return mode != nullptr ? &mode->applyOnSpawn : nullptr;
}

const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawnToHumans() {
    const GameRulesData* mode = GameRulesData::Running();
    return mode != nullptr ? &mode->applyOnSpawnToHumans : nullptr;
}

bool ModeIsSingleplayer() {
    return dynamic_cast<const Singleplayer*>(GameRulesData::Running()) != nullptr;
}

std::optional<std::int32_t> LivesPerPlayer() {
    const auto* mode = dynamic_cast<const LastManStanding*>(GameRulesData::Running());
    if (mode == nullptr) return std::nullopt;
    return mode->livesPerPlayer;
}

std::int32_t LivesRemaining(const Mind* mind) {
    // Reads the last-man-standing member without asking for the mode, so the number has meaning
    // only while LivesPerPlayer() returns a value.
    return mind != nullptr ? mind->Fields.GameRulesState.LastManStanding.livesRemaining : 0;
}

} // namespace sim::MindAccess
