/*
 * Runs the client side of a free-for-all match, above all its ending. The game-ended event starts
 * a detached coroutine that stores the rewards, reports them, celebrates the top scorer and tears
 * the match down. The mind named by the event decides whether the local player won, while the
 * celebration works out the top scorer again from the kills in the current frame. Because the
 * coroutine can outlive its match, it notes the match identity before its first wait and checks it
 * before acting afterwards.
 */
#include "client/modes/rules/deathmatch_asset.h"

#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene/object.h"
#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/events.h"

#include <algorithm>

namespace client {

void SpawnViews(const std::vector<std::string>& spawnViews) {
    // The result is dropped on purpose: a name without a template gives null, and the remaining
    // views still spawn.
    for (const auto& view : spawnViews) (void)GameRulesDataAsset::Spawn(view);
}

void DeathmatchAsset::Init() {
    GameRulesDataAsset::Init();
    // The subscription must sit in matchHandlers_, which OnDestroy empties. This container serves
    // every match of the run, so a handler left behind would start a second end sequence in the
    // next match.
    matchHandlers_.push_back(
        sim::EventGameEnded_Deathmatch::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
}

void DeathmatchAsset::OnGameEnd(const sim::EventGameEnded_Deathmatch& e) {
    // The winner is copied out because the routine runs on after this handler, when the event may
    // no longer exist.
    const sim::EntityRefMind winner = e.winner();
    RunDetached([this, winner] { return OnGameEndRoutine(winner); });
}

namespace {
engine::Object* WinnerView() {
    ModeHost* host = ModeHost::Get();
    sim::Character* top = DeathmatchAsset::Winner();
    return top != nullptr && host != nullptr ? host->ViewObject(top->_entity._ref) : nullptr;
}
} // namespace

void DeathmatchAsset::MakeWinnerJump() {
    if (engine::Object* view = WinnerView()) ModeHost::Get()->SetHeroPose(*view, HeroPose::Jumping, true);
}

void DeathmatchAsset::StartCameraZoom() const {
    if (engine::Object* view = WinnerView())
        ModeHost::Get()->SweepToLookAt(*view, gameEndCameraZoom.offsetsFromCentered, gameEndCameraZoom.zoomTimeSeconds,
                                       gameEndCameraZoom.finalFovDegrees);
}

void DeathmatchAsset::SpawnFireworks() const {
    if (engine::Object* view = WinnerView()) ModeHost::Get()->SpawnFireworks(view->Position(), fireworks);
}

void DeathmatchAsset::SpawnObjects() {
    if (ClaimSpawn()) SpawnViews(spawnViews);
}

float DeathmatchAsset::GetTimeUntilGameStart() const {
    const sim::GameRulesState* state = MatchReads::State();
    return state != nullptr ? state->deathmatch.stateUnion.gameStart.timeUntilPlaying.AsFloat() : 0;
}

glm::vec4 DeathmatchAsset::PlayerColor(sim::EntityRefMind mind) const {
    // A mind that is not in the match is white and takes no palette entry from the minds that are.
    if (MatchReads::MindOf(mind) == nullptr) return {1, 1, 1, 1};
    return colorIndices.ColorOf(mind, playerColors);
}

std::string DeathmatchAsset::Headline() {
    return "Deathmatch\nFree for all";
}
std::string DeathmatchAsset::WinDescription() {
    return kit::Format("First player to\n{0} kills wins", Settings != nullptr ? Settings->playToScore : 0);
}
std::string DeathmatchAsset::ShortWinDescription() {
    return kit::Format("First to {0}", Settings != nullptr ? Settings->playToScore : 0);
}

sim::Character* DeathmatchAsset::Winner() {
    const auto minds = MatchReads::Minds();
    if (minds.empty()) return nullptr;
    // Starting from the first mind's kills instead of 0 keeps the maximum right for negative
    // scores too.
    std::int32_t maxScore = minds.front()->Fields.GameRulesState.Deathmatch.kills;
    for (const sim::Mind* mind : minds)
        maxScore = std::max<std::int32_t>(maxScore, mind->Fields.GameRulesState.Deathmatch.kills);
    for (const sim::Mind* mind : minds) {
        // Only the first mind with the top score is considered. With kills 3, 7, 7 the second mind
        // decides the result: if it has no live hero, the answer is null and the third is not
        // tried.
        if (mind->Fields.GameRulesState.Deathmatch.kills != maxScore) continue;
        const sim::MindData* controller = sim::MindOps::Template(mind);
        if (controller == nullptr) return nullptr;
        return MatchReads::Frame()->GetCharacter(controller->Character(mind->Fields.State));
    }
    return nullptr;
}

bool DeathmatchAsset::IsWinner(sim::EntityRefMind winner) {
    const sim::Mind* local = MatchReads::LocalMind();
    return local != nullptr && MatchReads::RefOf(local) == winner;
}

engine::Task<> DeathmatchAsset::OnGameEndRoutine(sim::EntityRefMind winner) {
    const std::uint64_t match = CurrentMatch();
    ModeHost* host = ModeHost::Get();
    const bool online = host != nullptr && host->OnlineGame();
    const bool won = IsWinner(winner);
    const DetailedRewards rewards =
        DetailedRewards::UsingLiveSettings(won ? experienceOnWin : experienceOnLoss, won ? medalsOnWin : medalsOnLoss,
                                           won ? rankedPointsOnWin : rankedPointsOnLoss, won, online);
    EndGameRecords::RefreshRewards(rewards);
    // The report runs as its own task, so a slow backend does not hold up the celebration or the
    // teardown.
    RunDetached([this, rewards] { return GiveBackendRewards(rewards); });

    if (WinnerIsDead()) {
        // With no hero to frame, the fireworks go off 10 units along the camera's direction, and
        // the jump, the sweep and the sweep's wait are left out.
        if (host != nullptr)
            if (auto camera = host->MainCamera())
                host->SpawnFireworks(camera->first + camera->second * 10.0f, fireworks);
    } else {
        MakeWinnerJump();
        StartCameraZoom();
        co_await EndWait(gameEndCameraZoom.zoomTimeSeconds);
        if (StillRunning(match)) SpawnFireworks();
    }
    co_await EndWait(gameEndWaitTime);
    // StillRunning is true only when a host exists, which is why the host is used here without a
    // null check.
    if (StillRunning(match)) ModeHost::Get()->TeardownGame(true, won);
}

} // namespace client
