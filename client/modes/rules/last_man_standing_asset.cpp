/*
 * Runs the client side of a mode scored by placement, where a player can be finished before the
 * match is. Rewards, the result text and the score table all come from the placement in the
 * current frame. Two paths end the match, the game-ended routine and leaving early, and both must
 * take the teardown lock first, so one match pays and tears down once. Rewards are computed before
 * any wait and handed by value to a detached task that fills the end-screen records and then
 * reports to the backend.
 */
#include "client/modes/rules/last_man_standing_asset.h"

#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/match_reads.h"
#include "client/modes/rules/team_deathmatch_asset.h"
#include "sim/state/events.h"

#include <algorithm>
#include <cmath>

namespace client {

void LastManStandingAsset::Init() {
    gameEnded = false;
    matchHandlers_.push_back(
        sim::EventGameEnded_LastManStanding::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
    ListenForRoundEnds();
    // A pregame view that spawns takes the place of the HUD at this point. When none is named, or
    // its template is unknown, the HUD is spawned as in the other modes.
    if (pregame.empty() || Spawn(pregame) == nullptr) SpawnObjectsUnlessIntroduced();
    SendDroppedPlayerAnalytics();
    if (MatchReads::LocalMind() == nullptr) LeaveGameEarly();
}

void LastManStandingAsset::SpawnObjects() {
    if (ClaimSpawn()) SpawnViews(spawnViews);
}

glm::vec3 LastManStandingAsset::GetSpawnPosition() const {
    return LocalSpawnPosition();
}

float LastManStandingAsset::GetTimeUntilGameStart() const {
    const sim::GameRulesState* state = MatchReads::State();
    return state != nullptr ? state->lastManStanding.timeUntilPlaying.AsFloat() : 0;
}

sim::EntityRefMind LastManStandingAsset::PickFocus() const {
    const sim::EntityRefMind focus = GameRulesDataAsset::PickFocus();
    // A default reference means that the base found no one to follow. The camera then takes the
    // first living hero, friendly or not, so a player who is out can keep watching.
    if (focus != sim::EntityRefMind{}) return focus;
    sim::Frame* f = MatchReads::Frame();
    if (f == nullptr || f->Entities() == nullptr) return {};
    auto it = f->GetAllCharacters();
    while (it.Next())
        if (MatchReads::IsAlive(it.Current)) return it.Current->Fields.Mind;
    return {};
}

glm::vec4 LastManStandingAsset::PlayerColor(sim::EntityRefMind mind) const {
    // A mind that is not in the match is white and takes no palette entry from the minds that are.
    if (MatchReads::MindOf(mind) == nullptr) return {1, 1, 1, 1};
    return colorIndices.ColorOf(mind, playerColors);
}

std::int32_t LastManStandingAsset::GetLocalMindPlacement() {
    const sim::Mind* local = MatchReads::LocalMind();
    return local != nullptr ? local->Fields.GameRulesState.LastManStanding.placement : 0;
}

bool LastManStandingAsset::IsWinner(const sim::EventGameEnded_LastManStanding* e) {
    if (e == nullptr) return false;
    const sim::Mind* winner = MatchReads::MindOf(e->winner());
    // The null test matters: without it, an unknown winner and a missing local mind would compare
    // equal and count as a win.
    return winner != nullptr && winner == MatchReads::LocalMind();
}

std::optional<DetailedRewards> LastManStandingAsset::CurrentRewards() const {
    if (MatchReads::LocalMind() == nullptr) return std::nullopt;
    const std::int32_t p = GetLocalMindPlacement();
    // The values for sixth or lower are the starting point, and placements 1 to 5 replace them.
    // Placement 3 reads index 2 of each table, while 0 or 7 keeps the starting values.
    std::int32_t xp = experienceOnPlacement6OrMore, medals = medalsOnPlacement6OrMore,
                 ranked = rankedPointsOnPlacement6OrMore;
    if (p >= 1 && p <= 5) {
        const auto i = static_cast<std::size_t>(p - 1);
        xp = experienceOnPlacement[i];
        medals = medalsOnPlacement[i];
        ranked = rankedPointsOnPlacement[i];
    }
    ModeHost* host = ModeHost::Get();
    return DetailedRewards::UsingLiveSettings(xp, medals, ranked, p == 1, host != nullptr && host->OnlineGame());
}

engine::Task<> LastManStandingAsset::ApplyRewards(DetailedRewards rewards) {
    EndGameRecords::RefreshRewards(rewards);
    // The score table reads the current frame, so it is built before the backend wait, after which
    // the match may be gone.
    EndGameRecords::Results() = EndGameInfo();
    co_await GiveBackendRewards(rewards);
}

EndGameScreenInitInfo LastManStandingAsset::EndGameInfo() {
    auto minds = MatchReads::Minds();
    // A stable sort keeps minds with equal placements in the order they were listed.
    MatchReads::StableSort(minds, [](const sim::Mind* a, const sim::Mind* b) {
        return a->Fields.GameRulesState.LastManStanding.placement < b->Fields.GameRulesState.LastManStanding.placement;
    });
    // Rounding up gives the first list the extra row: 5 minds make half 3, so rows 0 to 2 go to
    // the first list and rows 3 and 4 to the second.
    const std::size_t half = (minds.size() + 1) / 2;
    const sim::Mind* local = MatchReads::LocalMind();
    EndGameScreenInitInfo info;
    info.localMatchResult = GetPlacementString(GetLocalMindPlacement());
    ModeHost* host = ModeHost::Get();
    info.isOnlineGame = host != nullptr && host->OnlineGame();
    info.teams.resize(2);
    for (std::size_t i = 0; i < minds.size(); ++i) {
        const sim::Mind& mind = *minds[i];
        const auto& stats = mind.Fields.GameRulesState.LastManStanding;
        auto row = PlayerInfoOf(mind);
        row->stats.kills = stats.kills;
        row->stats.gameModeType = EndGamePlayerStats::GameType::FFAMode;
        // No lives remaining is not enough to be out, since the hero may still be living its last
        // one. Such a player's placement can still change, so it is left off the row unless the
        // player is local or placed first.
        const bool out = stats.livesRemaining <= 0 && !MatchReads::IsAlive(MatchReads::CharacterOf(&mind));
        if (&mind == local || stats.placement == 1 || out) row->stats.placement = stats.placement;
        info.teams[i < half ? 0 : 1].playerInfo.push_back(std::move(row));
    }
    return info;
}

std::string LastManStandingAsset::GetPlacementString(std::int32_t placement) {
    switch (placement) {
    case 1:
        return "VICTORY<br>You placed 1st!";
    case 2:
        return "YOU PLACED 2ND<br>So close!";
    case 3:
        return "YOU PLACED 3RD<br>You're on track to greatness!";
    default:
        return "YOU PLACED " + std::to_string(placement) + "TH<br>Get them next time!";
    }
}

engine::Task<> LastManStandingAsset::OnGameEndRoutine() {
    // If the player has already left early, the routine stops here and no second reward is issued.
    if (!AcquireGameTeardownLock()) co_return;
    const std::uint64_t match = CurrentMatch();
    const std::optional<DetailedRewards> rewards = CurrentRewards();
    if (rewards) RunDetached([this, r = *rewards] { return ApplyRewards(r); });
    // Without a local mind there are no rewards, and the match is torn down as not won.
    const bool winner = rewards && rewards->victory;
    MakeEmJump(true);
    SweepOverLivingHeroes(roundEndCameraZoom);
    co_await EndWait(roundEndCameraZoom.zoomTimeInSeconds);
    if (StillRunning(match)) SpawnFireworks();
    co_await EndWait(gameEndWaitTime);
    if (StillRunning(match)) ModeHost::Get()->TeardownGame(true, winner);
}

void LastManStandingAsset::LeaveGameEarly() {
    if (!AcquireGameTeardownLock()) return;
    ModeHost* host = ModeHost::Get();
    const sim::Mind* local = MatchReads::LocalMind();
    if (local == nullptr) {
        if (host != nullptr) host->TeardownGame(false, false);
        return;
    }
    const std::optional<DetailedRewards> rewards = CurrentRewards();
    const std::int32_t placement = GetLocalMindPlacement();
    // Rewards are given on leaving when the player is first or has no living hero. Leaving with a
    // living hero in any other place reports nothing.
    if (rewards && (placement == 1 || !MatchReads::LocalIsAlive()))
        RunDetached([this, r = *rewards] { return ApplyRewards(r); });
    // Completion is judged apart from the rewards. A player with a dead hero, one life left and
    // placement 3 is rewarded, yet the match counts as not completed; with 0 lives left it counts
    // as completed.
    const bool completed = local->Fields.GameRulesState.LastManStanding.livesRemaining <= 0 ? true : placement == 1;
    if (host != nullptr) host->TeardownGame(completed, rewards && rewards->victory);
}

} // namespace client
