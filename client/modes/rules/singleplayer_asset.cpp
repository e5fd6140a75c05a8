/*
 * Presents a scenario to the player and closes it: names and texts come from the scenario's client
 * data with the base class as fallback, and colours from the friend or foe side of a mind. The
 * game-ended event subscribed in `Init` starts `OnGameEndRoutine`, which shows the camera sweep
 * and fireworks, then awaits the backend awards before it tears the game down.
 */
#include "client/modes/rules/singleplayer_asset.h"

#include "client/backend/backend_singleton.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/kit/log.h"
#include "sim/state/events.h"

#include <stdexcept>

namespace client {

void SingleplayerAsset::Init() {
    GameRulesDataAsset::Init();
    matchHandlers_.push_back(
        sim::EventGameEnded_Singleplayer::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
}

void SingleplayerAsset::SpawnObjects() {
    // Free play has no goal to show, but its hero's cooldowns still need their row: the goal panel hides itself.
    if (Settings == nullptr) return;
    if (ClaimSpawn()) SpawnViews(spawnViews);
}

namespace {

// A missing key and a value that is not a string both give an empty text, so callers need a single
// test to fall back to the base class.
std::string ClientText(const boost::json::object& client, const char* key) {
    const boost::json::value* text = client.if_contains(key);
    return text != nullptr && text->is_string() ? std::string(text->as_string()) : std::string();
}

} // namespace

std::string SingleplayerAsset::FriendlyName() const {
    const std::string name = ClientText(ClientJson(), "displayName");
    return name.empty() ? GameRulesDataAsset::FriendlyName() : name;
}

std::string SingleplayerAsset::MenuDescription() const {
    const std::string description = ClientText(ClientJson(), "description");
    return description.empty() ? GameRulesDataAsset::MenuDescription() : description;
}

glm::vec4 SingleplayerAsset::PlayerColor(sim::EntityRefMind mind) const {
    const sim::Mind* m = MatchReads::MindOf(mind);
    if (m == nullptr) return {1, 1, 1, 1};
    const std::int32_t team = MatchReads::TeamIndex(*m);
    // The cast does not check the number, so a side other than friend or foe falls through to the
    // throw; white is kept for a mind that cannot be found.
    switch (static_cast<sim::Alignment_Union_Singleplayer_Team>(team)) {
    case sim::Alignment_Union_Singleplayer_Team::Friend:
        return friendlyColor;
    case sim::Alignment_Union_Singleplayer_Team::Foe:
        return enemyColor;
    }
    throw std::runtime_error(kit::Format("Unhandled team {0}", team));
}

engine::Task<> SingleplayerAsset::OnGameEndRoutine(bool won) {
    const std::uint64_t match = CurrentMatch();
    MakeEmJump(true);
    ModeHost* host = ModeHost::Get();
    // The sweep needs a host and a view of the local character. Without them it is left out, but
    // the wait below still runs, so the sequence keeps its length.
    if (host != nullptr)
        if (engine::Object* view = host->ViewObject(static_cast<sim::EntityRef>(
                MatchReads::LocalCharacter() != nullptr ? MatchReads::LocalCharacter()->_entity._ref
                                                        : sim::EntityRef{})))
            host->SweepToLookAt(*view, gameEndCameraZoom.minimumDistanceFromPlayer, gameEndCameraZoom.zoomTimeInSeconds,
                                gameEndCameraZoom.finalFovInDegrees, gameEndCameraZoom.heightIncreaseOverDistance,
                                gameEndCameraZoom.heightOffset);
    co_await EndWait(gameEndCameraZoom.zoomTimeInSeconds);
    if (StillRunning(match)) SpawnFireworks();
    co_await EndWait(gameEndWaitTime);
    // The awards do not depend on the match number, unlike the fireworks and the teardown around
    // them.
    if (BackendSingleton::InstanceInitialized()) {
        BackendSingleton& backend = *BackendSingleton::Instance();
        co_await backend.AddExperience(won ? experienceOnWin : experienceOnLoss);
        // The singleton may have gone while the first award was awaited, so it is tested and
        // fetched again instead of using `backend`.
        if (BackendSingleton::InstanceInitialized())
            co_await BackendSingleton::Instance()->AddMedals(won ? medalsOnWin : medalsOnLoss);
    } else {
        engine::Logger::Error("BackendSingleton doesn't exist, can't award experience!");
    }
    // The awards are awaited above, so a slow backend delays this teardown; the match may have
    // changed meanwhile, hence the new check.
    if (StillRunning(match)) ModeHost::Get()->TeardownGame(true, won);
}

} // namespace client
