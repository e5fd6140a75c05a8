/*
 * Turns the authored team list of a round-based mode into player colours, a headline and an
 * end-of-match verdict for the local side. `Init` subscribes to the mode's game-ended event; the
 * handler compares winner GUIDs with `LocalTeamGuid` and starts `OnGameEndRoutine` detached with
 * the result. The shared base reaches the teams through `TeamLinks`, and a mind's team index is a
 * position in that list, so its order must agree with the indices the simulation gives out. The
 * end coroutine suspends twice and compares the match number again before it acts on the scene.
 */
#include "client/modes/rules/round_team_mode_asset.h"

#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/kit/log.h"
#include "sim/state/events.h"

#include <algorithm>
#include <stdexcept>

namespace client {

void RoundTeamModeAsset::SpawnObjects() {
    if (ClaimSpawn()) SpawnViews(spawnViews);
}

glm::vec4 RoundTeamModeAsset::PlayerColor(sim::EntityRefMind mind) const {
    const sim::Mind* m = MatchReads::MindOf(mind);
    if (m == nullptr) return {1, 1, 1, 1};
    return MatchReads::TeamAt(TeamLinks(), MatchReads::TeamIndex(*m)).color;
}

// The separator goes before each name except the first: teams Red and Blue give "Red vs Blue", a
// single team gives its bare name, and no teams give an empty string.
std::string RoundTeamModeAsset::TeamNames() const {
    const auto teams = TeamLinks();
    std::string names;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        if (i > 0) names += " vs ";
        names += MatchReads::TeamAt(teams, static_cast<std::int32_t>(i)).teamName;
    }
    return names;
}

std::optional<std::string> RoundTeamModeAsset::LocalTeamGuid() const {
    const sim::Mind* local = MatchReads::LocalMind();
    if (local == nullptr) return std::nullopt;
    const auto teams = TeamLinks();
    const std::int32_t index = MatchReads::TeamIndex(*local);
    // With two teams, indices 0 and 1 pass, while -1 or 2 gives no GUID, which both `IsWinner`
    // methods take as not having won.
    if (index < 0 || static_cast<std::size_t>(index) >= teams.size()) return std::nullopt;
    return teams[static_cast<std::size_t>(index)].Guid;
}

engine::Task<> RoundTeamModeAsset::OnGameEndRoutine(bool won) {
    // Taken before the first suspension, so that it names the match that ended and not one begun
    // during the waits.
    const std::uint64_t match = CurrentMatch();
    ModeHost* host = ModeHost::Get();
    const DetailedRewards rewards =
        DetailedRewards::UsingLiveSettings(Experience(won), Medals(won), won ? rankedPointsOnWin : rankedPointsOnLoss,
                                           won, host != nullptr && host->OnlineGame());
    EndGameRecords::RefreshRewards(rewards);
    // Not awaited, so the backend's answer does not hold up the show; the rewards are captured by
    // value because the task may outlast this coroutine's locals.
    RunDetached([this, rewards] { return GiveBackendRewards(rewards); });
    MakeEmJump(true);
    SweepOverLivingHeroes(roundEndCameraZoom);
    // Waits as long as the camera sweep takes, so the fireworks start when it ends.
    co_await EndWait(roundEndCameraZoom.zoomTimeInSeconds);
    if (StillRunning(match)) SpawnFireworks();
    co_await EndWait(gameEndWaitTime);
    if (StillRunning(match)) ModeHost::Get()->TeardownGame(true, won);
}

void LastTeamStandingAsset::Init() {
    GameRulesDataAsset::Init();
    // The handler captures `this`, so the subscription held in `matchHandlers_` must not outlive
    // the asset.
    matchHandlers_.push_back(
        sim::EventGameEnded_LastTeamStanding::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
    ListenForRoundEnds();
}

void LastTeamStandingAsset::OnGameEnd(const sim::EventGameEnded_LastTeamStanding& e) {
    const sim::TeamData* team = e.winningTeam().Asset();
    std::optional<std::string> guid;
    // A link that resolves to no team leaves the GUID empty; `IsWinner` is then false and the loss
    // rewards apply.
    if (team != nullptr) guid = team->Guid();
    const bool won = IsWinner(guid);
    RunDetached([this, won] { return OnGameEndRoutine(won); });
}

float LastTeamStandingAsset::GetTimeUntilGameStart() const {
    const sim::GameRulesState* state = MatchReads::State();
    return state != nullptr ? state->LastTeamStanding.GameState.RoundStart.TimeUntilPlaying.AsFloat() : 0;
}

std::int32_t LastTeamStandingAsset::MinBots() const {
    if (Settings == nullptr) return 0;
    switch (Settings->botSettings) {
    case sim::LastTeamStanding::BotSettings::NoBots:
        return 0;
    case sim::LastTeamStanding::BotSettings::PlayersVsBots:
        return 1;
    case sim::LastTeamStanding::BotSettings::BotsVsBots:
        return 2;
    }
    // The three known settings return above, so this is reached by a value without a case, such as
    // an enumerator added later.
    throw std::runtime_error(
        kit::Format("Unhandled bot settings {0}", static_cast<std::int32_t>(Settings->botSettings)));
}

std::string LastTeamStandingAsset::WinDescription() {
    return kit::Format("First team\nto {0} wins", Settings != nullptr ? Settings->playToScore : 0);
}
std::string LastTeamStandingAsset::ShortWinDescription() {
    return kit::Format("First to {0}", Settings != nullptr ? Settings->playToScore : 0);
}

bool LastTeamStandingAsset::IsWinner(const std::optional<std::string>& winningTeamGuid) const {
    const auto mine = LocalTeamGuid();
    // Both GUIDs must be present: comparing the optionals directly would make a missing winner
    // equal to a missing local team.
    return winningTeamGuid && mine && *mine == *winningTeamGuid;
}

std::vector<sim::TeamDataLink> LastTeamStandingAsset::TeamLinks() const {
    return Settings != nullptr ? Settings->teams : std::vector<sim::TeamDataLink>{};
}

void BombDefusalAsset::OnBeforeSerialize() {
    GameRulesDataAsset::OnBeforeSerialize();
    // The constructor fills `Settings` by `dynamic_cast`, so it is null when the wrapped asset is
    // of another class.
    if (Settings == nullptr) return;
    auto& block = Settings->bomb.autoPopulatedByClient;
    block.viewName = bombView.empty() ? std::string("EmptyView") : bombView;
    // Follows the same test as the name, so a layer still authored for a removed view is written
    // as 0.
    block.collisionLayer = bombView.empty() ? 0 : bombViewLayer;
}

void BombDefusalAsset::Init() {
    GameRulesDataAsset::Init();
    matchHandlers_.push_back(
        sim::EventGameEnded_BombDefusal::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
    ListenForRoundEnds();
}

void BombDefusalAsset::OnGameEnd(const sim::EventGameEnded_BombDefusal& e) {
    std::vector<std::string> guids;
    // The event has four winner slots and those without a team are skipped. With two filled, the
    // list holds two GUIDs and a local side on either team has won.
    for (const auto& ref : {e.winningTeams0(), e.winningTeams1(), e.winningTeams2(), e.winningTeams3()})
        if (const sim::TeamData* team = ref.Asset()) guids.push_back(team->Guid());
    const bool won = IsWinner(guids);
    RunDetached([this, won] { return OnGameEndRoutine(won); });
}

float BombDefusalAsset::GetTimeUntilGameStart() const {
    const sim::GameRulesState* state = MatchReads::State();
    return state != nullptr ? state->BombDefusal.roundState.RoundStart.TimeUntilPlaying.AsFloat() : 0;
}

std::string BombDefusalAsset::ShortWinDescription() {
    if (Settings == nullptr) return {};
    // The authored number is printed as it stands: a value of 5 reads "First to 5" or "Best of 5",
    // with no conversion to rounds needed.
    switch (Settings->scoreGoal.goalType) {
    case sim::BombDefusal::ScoreGoal::GoalType::FirstTo:
        return kit::Format("First to {0}", Settings->scoreGoal.value);
    case sim::BombDefusal::ScoreGoal::GoalType::BestOf:
        return kit::Format("Best of {0}", Settings->scoreGoal.value);
    }
    throw std::runtime_error(
        kit::Format("Unhandled goalType {0}", static_cast<std::int32_t>(Settings->scoreGoal.goalType)));
}

bool BombDefusalAsset::IsWinner(const std::vector<std::string>& winningTeamGuids) const {
    const auto mine = LocalTeamGuid();
    return mine && std::find(winningTeamGuids.begin(), winningTeamGuids.end(), *mine) != winningTeamGuids.end();
}

std::vector<sim::TeamDataLink> BombDefusalAsset::TeamLinks() const {
    std::vector<sim::TeamDataLink> links;
    if (Settings != nullptr)
        for (const auto& team : Settings->teams) links.push_back(team.link);
    return links;
}

} // namespace client
