/*
 * Runs the client side of a team deathmatch from the opening camera pan to the result screen.
 * `Init` subscribes to the game-ended event and spawns either the pregame view or the HUD;
 * `SpawnObjects` remembers the score bar, whose clock later supplies the match duration. At the
 * end, `OnGameEndRoutine` reads kills and scores from the simulation, stores results and rewards,
 * poses the heroes and tears the game down after two waits. Teams are matched by GUID, which
 * `GuidAt` finds from a mind's index in `Settings->teams`. The helpers outside the class read the
 * same match state and take no mode settings.
 */
#include "client/modes/rules/team_deathmatch_asset.h"

#include "client/modes/hud/score_hud.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene/object.h"
#include "platform/kit/log.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/events.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

// An index outside the list gives an empty optional, so callers must rule out an empty winner
// before comparing: two empty optionals are equal.
std::optional<std::string> GuidAt(const std::vector<sim::TeamDataLink>& teams, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= teams.size()) return std::nullopt;
    return teams[static_cast<std::size_t>(index)].Guid;
}

std::string TeamNames(const std::vector<sim::TeamDataLink>& teams) {
    std::string names;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        if (i > 0) names += " vs ";
        names += MatchReads::TeamAt(teams, static_cast<std::int32_t>(i)).teamName;
    }
    return names;
}

} // namespace

// Gives the origin when there is no local mind, no frame or no impending spawn for that mind.
glm::vec3 LocalSpawnPosition() {
    const sim::Mind* local = MatchReads::LocalMind();
    sim::Frame* f = MatchReads::Frame();
    glm::vec3 position{};
    if (local == nullptr || f == nullptr || f->Entities() == nullptr) return position;
    auto spawns = f->GetAllImpendingSpawns();
    while (spawns.Next()) {
        if (spawns.Current->Fields.WhoToSpawn != MatchReads::RefOf(local)) continue;
        const auto p = spawns.Current->Transform2D.Position;
        // The simulation's plane lies flat in the scene, so its Y becomes Z and the height is 0:
        // (3, 7) turns into (3, 0, 7). The loop goes on after a match, so the last one found
        // counts.
        position = {p.X.AsFloat(), 0, p.Y.AsFloat()};
    }
    return position;
}

std::int32_t RoundHalfEven(float value) {
    // Converting NaN or infinity to an integer is undefined, so those become 0 first. A finite
    // value must still fit into 32 bits.
    if (!std::isfinite(value)) return 0;
    // `nearbyint` follows the current rounding mode; under the default one, halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// Fills in who the player is and leaves the statistics to the caller, as they depend on the mode.
// Without a host or a known hero, the hero's name and icon keep their defaults.
std::shared_ptr<EndGamePlayerInfo> PlayerInfoOf(const sim::Mind& mind) {
    auto info = std::make_shared<EndGamePlayerInfo>();
    info->displayName = MatchReads::MindName(mind);
    info->hero = mind.Fields._CharacterTemplate.Asset();
    if (ModeHost* host = ModeHost::Get())
        if (auto look = host->Hero(info->hero)) {
            info->heroName = look->displayName;
            info->heroIcon = look->icon;
        }
    info->isHuman = MatchReads::IsHuman(&mind);
    return info;
}

// Does its own set-up without calling `GameRulesDataAsset::Init`, so a step added there does not
// reach this mode.
void TeamDeathmatchAsset::Init() {
    ClearGameTeardownLock();
    matchHandlers_.push_back(
        sim::EventGameEnded_TeamDeathmatch::OnRaised.Subscribe([this](const auto& e) { OnGameEnd(e); }));
    // The HUD objects are requested here when no pregame view is authored or its spawn gives null;
    // otherwise this call is skipped.
    if (pregame.empty() || Spawn(pregame) == nullptr) SpawnObjectsUnlessIntroduced();
    SendDroppedPlayerAnalytics();
    // The qualified name calls the base version directly, bypassing virtual dispatch.
    if (MatchReads::LocalMind() == nullptr) GameRulesDataAsset::LeaveGameEarly();
}

void TeamDeathmatchAsset::OnGameEnd(const sim::EventGameEnded_TeamDeathmatch& e) {
    const sim::TeamData* team = e.winningTeam().Asset();
    std::optional<std::string> guid;
    if (team != nullptr) guid = team->Guid();
    // Passes on the GUID and not just a verdict, because the routine also has to tell winning from
    // losing characters.
    RunDetached([this, guid] { return OnGameEndRoutine(guid); });
}

std::string TeamDeathmatchAsset::MenuDescription() const {
    // The authored text is itself the format string: a {0} in it becomes the score to play to, or
    // 0 without settings.
    return kit::Format(menuDescription, Settings != nullptr ? Settings->playToScore : 0);
}

void TeamDeathmatchAsset::SpawnObjects() {
    ModeHost* host = ModeHost::Get();
    // The host is tested first, so without one `ClaimSpawn` is not called at all.
    if (host == nullptr || !ClaimSpawn()) return;
    for (const auto& view : spawnViews) {
        engine::Object* instance = Spawn(view);
        if (instance == nullptr) continue;
        // Kept for `EndGameInfo`, which reads the elapsed time from it. If several views contain a
        // score bar, the last one is remembered.
        if (auto* bar = instance->GetComponentInChildren<TeamDeathmatchScoreHUD>(true)) spawnedScoreHud = bar;
    }
}

glm::vec3 TeamDeathmatchAsset::GetSpawnPosition() const {
    return LocalSpawnPosition();
}

// Averages the impending spawn positions of the other teams. Opponents at (10, 4) and (20, 8) sum
// to 30 and 12 over a count of 2, which gives (15, 0, 6).
glm::vec3 TeamDeathmatchAsset::CalculatePanStart() const {
    const sim::Mind* local = MatchReads::LocalMind();
    sim::Frame* f = MatchReads::Frame();
    if (local == nullptr || f == nullptr || f->Entities() == nullptr) return {};
    const std::int32_t own = MatchReads::TeamIndex(*local);
    double x = 0, y = 0;
    int count = 0;
    auto spawns = f->GetAllImpendingSpawns();
    while (spawns.Next()) {
        const sim::Mind* mind = MatchReads::MindOf(spawns.Current->Fields.WhoToSpawn);
        // Spawns of the local team and those whose mind cannot be found count neither in the sums
        // nor in the divisor.
        if (mind == nullptr || MatchReads::TeamIndex(*mind) == own) continue;
        x += spawns.Current->Transform2D.Position.X.AsDouble();
        y += spawns.Current->Transform2D.Position.Y.AsDouble();
        ++count;
    }
    // Without an opponent's spawn the division below would be 0 by 0 and yield NaN, so the origin
    // is returned.
    if (count == 0) return {};
    return {static_cast<float>(x / count), 0, static_cast<float>(y / count)};
}

float TeamDeathmatchAsset::GetTimeUntilGameStart() const {
    const sim::GameRulesState* state = MatchReads::State();
    return state != nullptr ? state->teamDeathmatch.stateUnion.gameStart.timeUntilPlaying.AsFloat() : 0;
}

glm::vec4 TeamDeathmatchAsset::PlayerColor(sim::EntityRefMind mind) const {
    const sim::Mind* m = MatchReads::MindOf(mind);
    if (m == nullptr || Settings == nullptr) return {1, 1, 1, 1};
    return MatchReads::TeamAt(Settings->teams, MatchReads::TeamIndex(*m)).color;
}

std::string TeamDeathmatchAsset::Headline() {
    return "Team Deathmatch\n" + (Settings != nullptr ? TeamNames(Settings->teams) : std::string());
}
std::string TeamDeathmatchAsset::WinDescription() {
    return kit::Format("First team\nto {0} wins", Settings != nullptr ? Settings->playToScore : 0);
}
std::string TeamDeathmatchAsset::ShortWinDescription() {
    return kit::Format("First to {0}", Settings != nullptr ? Settings->playToScore : 0);
}

bool TeamDeathmatchAsset::IsWinner(const std::optional<std::string>& winningTeamGuid) const {
    const sim::Mind* local = MatchReads::LocalMind();
    // The winner must be present: a local index outside the list gives an empty optional, which
    // would otherwise equal an empty winner and count as a victory.
    if (local == nullptr || Settings == nullptr || !winningTeamGuid) return false;
    return GuidAt(Settings->teams, MatchReads::TeamIndex(*local)) == winningTeamGuid;
}

// The local player's share of the team score, as a fraction: 4 kills at a score of 10 give 0.4. A
// score of 0 gives 0, which avoids the division and means no bonus.
float TeamDeathmatchAsset::GetKillParticipation() const {
    const sim::Mind* local = MatchReads::LocalMind();
    const sim::GameRulesState* state = MatchReads::State();
    if (local == nullptr || state == nullptr) return 0;
    const std::int32_t score = MatchReads::ScoreOf(state->teamDeathmatch.TeamScores, MatchReads::TeamIndex(*local));
    if (score == 0) return 0;
    return static_cast<float>(local->Fields.GameRulesState.teamDeathmatch.kills) / static_cast<float>(score);
}

// The kill bonus is added on a loss as well. With a maximum of 50 and a participation of 0.25, the
// product 12.5 is rounded to the even 12.
std::int32_t TeamDeathmatchAsset::Experience(bool won) const {
    return (won ? experienceOnWin : experienceOnLoss) +
           RoundHalfEven(GetKillParticipation() * static_cast<float>(experienceMaxKillBonus));
}

std::int32_t TeamDeathmatchAsset::Medals(bool won) const {
    return (won ? medalsOnWin : medalsOnLoss) +
           RoundHalfEven(GetKillParticipation() * static_cast<float>(medalsMaxKillBonus));
}

EndGameScreenInitInfo TeamDeathmatchAsset::EndGameInfo(bool isWinner) const {
    EndGameScreenInitInfo info;
    const std::size_t teamCount = Settings != nullptr ? Settings->teams.size() : 0;
    // One list per authored team, addressed by team index; minds with an index outside that range
    // do not appear in the results.
    std::vector<std::vector<const sim::Mind*>> lists(teamCount);
    for (const sim::Mind* mind : MatchReads::Minds()) {
        const std::int32_t team = MatchReads::TeamIndex(*mind);
        if (team >= 0 && static_cast<std::size_t>(team) < teamCount)
            lists[static_cast<std::size_t>(team)].push_back(mind);
    }
    // Ranks the first two teams by kills, highest first, so 3, 7, 5 becomes 7, 5, 3. Further teams
    // keep the order in which the minds were read.
    for (std::size_t i = 0; i < lists.size() && i < 2; ++i)
        MatchReads::StableSort(lists[i], [](const sim::Mind* a, const sim::Mind* b) {
            return a->Fields.GameRulesState.teamDeathmatch.kills > b->Fields.GameRulesState.teamDeathmatch.kills;
        });
    // The score bar may be gone by now; the duration then keeps its default.
    if (auto* bar = spawnedScoreHud.Get()) info.duration = bar->Elapsed();
    info.localMatchResult = isWinner ? "VICTORY!" : "DEFEAT";
    ModeHost* host = ModeHost::Get();
    info.isOnlineGame = host != nullptr && host->OnlineGame();
    const sim::GameRulesState* state = MatchReads::State();
    // Teams without players still get an entry, so a position in `info.teams` stays equal to the
    // team index.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        EndGameScreenInitInfo::Team team;
        if (state != nullptr)
            team.score = MatchReads::ScoreOf(state->teamDeathmatch.TeamScores, static_cast<std::int32_t>(i));
        for (const sim::Mind* mind : lists[i]) {
            auto row = PlayerInfoOf(*mind);
            row->stats.kills = mind->Fields.GameRulesState.teamDeathmatch.kills;
            row->stats.deaths = mind->Fields.GameRulesState.teamDeathmatch.deaths;
            row->stats.gameModeType = EndGamePlayerStats::GameType::TeamMode;
            team.playerInfo.push_back(std::move(row));
        }
        info.teams.push_back(std::move(team));
    }
    return info;
}

void TeamDeathmatchAsset::MakeCharactersAnimateEndGame(const std::optional<std::string>& winningTeamGuid) const {
    ModeHost* host = ModeHost::Get();
    sim::Frame* f = MatchReads::Frame();
    if (host == nullptr || f == nullptr || f->Entities() == nullptr || Settings == nullptr) return;
    auto it = f->GetAllCharacters();
    while (it.Next()) {
        // Dead characters are passed over, so neither pose nor fireworks is applied to them.
        if (!MatchReads::IsAlive(it.Current)) continue;
        engine::Object* view = host->ViewObject(it.Current->_entity._ref);
        const sim::Mind* mind = MatchReads::MindOf(it.Current);
        if (view == nullptr || mind == nullptr) continue;
        // Without a winning GUID this is false for all characters, so the living ones take the
        // losing pose.
        if (winningTeamGuid && GuidAt(Settings->teams, MatchReads::TeamIndex(*mind)) == winningTeamGuid) {
            host->SetHeroPose(*view, HeroPose::Jumping, true);
            host->SpawnFireworks(view->Position(), fireworks);
        } else {
            host->SetHeroPose(*view, HeroPose::Lost, true);
        }
    }
}

// The GUID is taken by value: a coroutine keeps its parameters in its frame, while a reference
// could dangle after the first suspension.
engine::Task<> TeamDeathmatchAsset::OnGameEndRoutine(std::optional<std::string> winningTeamGuid) {
    const std::uint64_t match = CurrentMatch();
    ModeHost* host = ModeHost::Get();
    const bool won = IsWinner(winningTeamGuid);
    const DetailedRewards rewards =
        DetailedRewards::UsingLiveSettings(Experience(won), Medals(won), won ? rankedPointsOnWin : rankedPointsOnLoss,
                                           won, host != nullptr && host->OnlineGame());
    // Results and rewards are gathered before the first wait, because they read live minds and
    // scores that may not survive a change of match.
    EndGameRecords::Results() = EndGameInfo(won);
    EndGameRecords::RefreshRewards(rewards);
    RunDetached([this, rewards] { return GiveBackendRewards(rewards); });
    MakeCharactersAnimateEndGame(winningTeamGuid);
    SweepOverLivingHeroes(gameEndCameraZoom);
    co_await EndWait(gameEndCameraZoom.zoomTimeInSeconds);
    // Nothing happens between the two waits, since the fireworks were already launched along with
    // the poses; the result stays in view for the sum of both times.
    co_await EndWait(gameEndWaitTime);
    if (StillRunning(match)) ModeHost::Get()->TeardownGame(true, won);
}

} // namespace client
