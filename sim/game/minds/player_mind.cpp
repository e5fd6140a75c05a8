/*
 * Gives a human player's hero either that player's input of the tick or, while the player is
 * flagged as not present, the input of the bots' mind. Update settles which of the two steers and
 * keeps the bot's working state inside the player's own mind state. GetInput then reads the source
 * that this state selects, so it relies on the flag left by the last Update.
 */
#include "sim/game/minds/player_mind.h"

#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"

namespace sim {

namespace {

bool ValidPlayer(int player) {
    return player >= 0 && player < globals_::PlayersSize;
}

} // namespace

MindData* BotsMind() {
    const ExtraConstants* constants = MatchConstants();
    return constants != nullptr ? LinkedAsset(constants->bots.mind) : nullptr;
}

MindData* PlayersMind() {
    const ExtraConstants* constants = MatchConstants();
    return constants != nullptr ? LinkedAsset(constants->playerMind) : nullptr;
}

InputStruct PlayerMind::GetInput(MindState state) const {
    if (state.PlayerMind.hasBotTakeover) {
        const MindData* bots = BotsMind();
        // A player mind can't stand in as the bot, so when the constants name one, or no mind at
        // all, the hero gets empty input.
        if (bots == nullptr || dynamic_cast<const PlayerMind*>(bots) != nullptr) return {};
        MindState botState;
        botState.TrainingAIMind = state.PlayerMind.botTakeover;
        return bots->GetInput(botState);
    }
    if (Frame::Current == nullptr || !ValidPlayer(state.PlayerMind.Player)) return {};
    return Frame::Current->GetPlayerInput(state.PlayerMind.Player)->Data;
}

void PlayerMind::InitCharacter(sim::Character* character, MindState& state) const {
    state.PlayerMind.Character = character->GetRef();
}

void PlayerMind::Update(Mind* mind) const {
    InitializeLoadout(mind);
    UpdateBotTakeover(mind);
}

void PlayerMind::InitializeLoadout(Mind* mind) const {
    if (Frame::Current == nullptr) return;
    const RuntimePlayer* data = Frame::Current->GetPlayerData(mind->Fields.State.PlayerMind.Player);
    if (data == nullptr) return;
    InitializeAbilitiesFromList(mind, data->abilities);
}

bool PlayerMind::IsPlayerConnected(int player) {
    if (Frame::Current == nullptr || !ValidPlayer(player)) return false;
    const auto index = static_cast<std::size_t>(player);
    // A player without an entry in the tick's inputs counts as not present, which lets the bot
    // take over.
    if (index >= Frame::Current->Inputs.size()) return false;
    return (Frame::Current->Inputs[index].Flags & NotPresentFlag) == 0;
}

void PlayerMind::UpdateBotTakeover(Mind* mind) {
    auto& state = mind->Fields.State.PlayerMind;
    const bool connected = IsPlayerConnected(state.Player);
    if (state.hasBotTakeover) {
        if (connected) state.hasBotTakeover = false;
    } else if (!connected) {
        // Cleared only on the tick the takeover starts. Later ticks carry the state on, so the
        // bot's targets and cooldowns survive between updates.
        state.botTakeover = MindState_TrainingAIMind{};
        state.hasBotTakeover = true;
    }
    if (!state.hasBotTakeover) return;
    state.botTakeover.Character = state.Character;
    const MindData* bots = BotsMind();
    if (bots == nullptr || dynamic_cast<const PlayerMind*>(bots) != nullptr) return;
    // The bots' mind expects a Mind that holds its own kind of state, so a temporary one borrows
    // the player's alignment and character template. Its state is copied back after the update, as
    // the temporary ends with this call.
    Mind temporary{};
    temporary.Fields.alignment = mind->Fields.alignment;
    MindOps::SetTemplate(&temporary, bots);
    temporary.Fields._CharacterTemplate = mind->Fields._CharacterTemplate;
    temporary.Fields.State.TrainingAIMind = state.botTakeover;
    bots->Update(&temporary);
    state.botTakeover = temporary.Fields.State.TrainingAIMind;
    state.Character = state.botTakeover.Character;
}

} // namespace sim
