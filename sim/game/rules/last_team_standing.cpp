/*
 * Plays rounds between teams until one reaches playToScore. OnInit checks the data, creates the
 * minds, gives them teams and queues their spawns; Update then cycles the state through
 * RoundStart, Playing and RoundEnd. EndRoundIfApplicable closes a round when no more than one team
 * is standing, and the next round spawns the minds again in the teams they were given at the
 * start. Scores, round number and the tagged state live in the global rules state, not in the
 * asset.
 */
#include "sim/game/rules/last_team_standing.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/errors.h"
#include "sim/state/frame.h"

#include <cstdint>
#include <stdexcept>

namespace sim {

namespace {

Alignment TeamAlignment(std::int32_t team) {
    return Alignment::LastTeamStanding(team);
}

constexpr const char* PointsName = "last team standing spawn points";

std::string BotSettingsText(LastTeamStanding::BotSettings value) {
    return "Unhandled BotSettings " + std::to_string(static_cast<std::int32_t>(value));
}

void CreateBotMinds(int count) {
    // The side stays open here; AssignTeams sets it once all these minds exist.
    for (int i = 0; i < count; ++i) Rules::CreateBotMind(Alignment::None);
}

/// The bots the mode will add at its start, in 64 bits: for the absent and the extra ones, or the configured count.
std::int64_t BotsToAdd(LastTeamStanding::BotSettings settings) {
    using BotSettings = LastTeamStanding::BotSettings;
    switch (settings) {
    case BotSettings::NoBots: {
        const auto* extra = Rules::ExtraData<LastTeamStandingExtraData>();
        // With 6 configured players, 4 joined and addBots at 2, this gives 6 - 4 + 2 = 4 bots.
        // Widening the first operand makes the whole sum run in 64 bits.
        return std::int64_t{Rules::F().RuntimeConfig()->PlayerCount} - Rules::JoinedPlayers() +
               (extra != nullptr ? extra->addBots : 0);
    }
    case BotSettings::PlayersVsBots: {
        // Extra data that is missing or of another kind yields null here and means no bots.
        const auto* extra = Rules::ExtraData<PlayersVsBotsExtraData>();
        return extra != nullptr ? extra->botCount : 0;
    }
    case BotSettings::BotsVsBots: {
        const auto* extra = Rules::ExtraData<BotsVsBotsExtraData>();
        return extra != nullptr ? extra->botCount : 0;
    }
    }
    return 0;
}

} // namespace

GameRulesState_LastTeamStanding& LastTeamStanding::State() {
    return Rules::State().LastTeamStanding;
}

LastTeamStanding* LastTeamStanding::Template() {
    return Rules::Configured<LastTeamStanding>();
}

void LastTeamStanding::Validate() const {
    Rules::ValidateTeamCount(*this, teams.size());
    // A value outside the three named ones is refused early, since BotsToAdd would count it as no
    // bots and the switch in OnInit would create no minds for it.
    if (botSettings != BotSettings::NoBots && botSettings != BotSettings::PlayersVsBots &&
        botSettings != BotSettings::BotsVsBots)
        throw InvalidCastError(BotSettingsText(botSettings));
}

bool LastTeamStanding::OnInit() {
    if (!StartGate()) return false;
    Validate();
    // This check and the two after it come before GameRulesData::OnInit, so a match they refuse
    // has not yet spawned its permanents or created a mind.
    TeamModes::RequireTeamPoints(Rules::RequireMap().lastTeamStandingData, static_cast<int>(teams.size()), PointsName);
    // BotsVsBots creates no player minds, so joined players take up no room there. The bot count
    // is passed in 64 bits, before BotCount narrows it to int for the waypoint check.
    TeamModes::RequireMindRoom(botSettings == BotSettings::BotsVsBots ? 0 : Rules::JoinedPlayers(),
                               BotsToAdd(botSettings));
    Rules::RequireWaypointsForBots(BotCount());
    GameRulesData::OnInit();
    auto& state = State();
    state.TeamScores = TeamScores{};
    switch (botSettings) {
    case BotSettings::NoBots:
        TeamModes::CreatePlayerMinds();
        break;
    case BotSettings::PlayersVsBots: {
        TeamModes::CreatePlayerMinds();
        const auto* extra = Rules::ExtraData<PlayersVsBotsExtraData>();
        CreateBotMinds(extra != nullptr ? extra->botCount : 0);
        break;
    }
    case BotSettings::BotsVsBots: {
        const auto* extra = Rules::ExtraData<BotsVsBotsExtraData>();
        CreateBotMinds(extra != nullptr ? extra->botCount : 0);
        break;
    }
    }
    state.RoundNumber = 1;
    AssignTeams();
    if (botSettings == BotSettings::NoBots) {
        const auto* extra = Rules::ExtraData<LastTeamStandingExtraData>();
        // No bot has been created yet under NoBots, so the minds counted are those of the players:
        // with 6 configured and 4 present, absent is 2. The bots come after AssignTeams and are
        // added to teams that already hold the players.
        const int absent = Rules::F().RuntimeConfig()->PlayerCount - static_cast<int>(Rules::AllMinds().size());
        AddBotsToTeams(absent + (extra != nullptr ? extra->addBots : 0));
    }
    PrepareToSpawnEveryone(roundStartTime);
    state.GameState.RoundStart.TimeUntilPlaying = roundStartTime;
    state.GameState.RoundStart.UnionTag = GameRulesState_LastTeamStandingState_RoundStart::ThisTag;
    Rules::F().Events().RoundStarted();
    return true;
}

int LastTeamStanding::BotCount() const {
    return static_cast<int>(BotsToAdd(botSettings));
}

void LastTeamStanding::AssignTeams() const {
    const int teamCount = static_cast<int>(teams.size());
    switch (botSettings) {
    case BotSettings::BotsVsBots: {
        int i = 0;
        // Deals the bots out in turn: 5 bots over 2 teams get 0, 1, 0, 1, 0.
        for (Mind* mind : Rules::AllMinds()) mind->Fields.alignment = TeamAlignment(i++ % teamCount);
        return;
    }
    case BotSettings::PlayersVsBots:
        for (Mind* mind : Rules::AllMinds())
            mind->Fields.alignment = TeamAlignment(MindOps::TemplateIs<PlayerMind>(mind) ? 0 : 1);
        return;
    case BotSettings::NoBots:
        TeamModes::AssignBlocks(teamCount, &TeamAlignment);
        TeamModes::ShuffleTeams();
        return;
    }
    throw InvalidCastError(BotSettingsText(botSettings));
}

void LastTeamStanding::AddBotsToTeams(int count) const {
    TeamModes::AddBotsToTeams(count, static_cast<int>(teams.size()), &TeamAlignment);
}

void LastTeamStanding::PrepareToSpawnEveryone(kit::FP delay) const {
    TeamModes::ClearHeroes();
    const int teamCount = static_cast<int>(teams.size());
    // Counted anew for each round; every team then spawns with its own points and its own head
    // count.
    const TeamModes::TeamCounts perTeam = TeamModes::PlayersPerTeam(teamCount);
    const auto& data = Rules::RequireMap().lastTeamStandingData;
    for (int t = 0; t < teamCount; ++t)
        TeamModes::SpawnTeam(delay, t, TeamModes::TeamPoints(data, t, PointsName),
                             perTeam[static_cast<std::size_t>(t)]);
}

bool LastTeamStanding::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    // Two missing sides are not friendly to each other, and TeamIdx is read only once both sides
    // are known to exist.
    return p1.hasValue && p2.hasValue && p1.state.lastTeamStanding.TeamIdx == p2.state.lastTeamStanding.TeamIdx;
}

void LastTeamStanding::Update() {
    auto& state = State();
    auto& game = state.GameState;
    const kit::FP dt = Rules::F().DeltaTime();
    // The tag is read through Playing whichever state is active, and every transition writes it
    // through the member it switches to.
    switch (game.Playing.UnionTag) {
    case GameRulesState_LastTeamStandingState_Playing::ThisTag:
        EndRoundIfApplicable();
        break;
    case GameRulesState_LastTeamStandingState_RoundStart::ThisTag:
        game.RoundStart.TimeUntilPlaying -= dt;
        // Strictly below zero, so a countdown that lands exactly on 0 waits one more tick before
        // input opens.
        if (game.RoundStart.TimeUntilPlaying < kit::FP::Zero) {
            game.Playing.UnionTag = GameRulesState_LastTeamStandingState_Playing::ThisTag;
            Rules::G().EnableInput = true;
        }
        break;
    case GameRulesState_LastTeamStandingState_RoundEnd::ThisTag:
        game.RoundEnd.TimeUntilRoundStart -= dt;
        if (game.RoundEnd.TimeUntilRoundStart < kit::FP::Zero) {
            Rules::F().Events().RoundStarted();
            game.RoundStart.TimeUntilPlaying = roundStartTime;
            game.RoundStart.UnionTag = GameRulesState_LastTeamStandingState_RoundStart::ThisTag;
            state.RoundNumber += 1;
            // The clean-up must precede the new spawns, because it also removes pending ones and
            // would wipe out those queued for this round.
            PreRoundCleanup();
            PrepareToSpawnEveryone(roundStartTime);
        }
        break;
    default:
        throw std::runtime_error("No LastTeamStandingState is active");
    }
    // Checked after every state, so the tick in which EndRoundIfApplicable adds the deciding point
    // also ends the game, without passing through RoundEnd.
    const auto winner = WinningTeam();
    if (!winner) return;
    EndGame();
    Rules::F().Events().GameEnded_LastTeamStanding(AssetRef<TeamData>(LinkedAsset(*winner)));
}

void LastTeamStanding::EndRoundIfApplicable() const {
    std::optional<std::int32_t> surviving;
    for (Mind* mind : Rules::AllMinds()) {
        sim::Character* hero = MindOps::Character(mind);
        // A mind without a hero or a side does not keep its team in the round.
        if (hero == nullptr || !mind->Fields.alignment.hasValue) continue;
        const auto health = World::HealthRemaining(&hero->_entity);
        // Only a health reading of zero or less rules a hero out; one that has no reading counts
        // as standing.
        if (health && !(*health > kit::FP::Zero)) continue;
        const std::int32_t team = mind->Fields.alignment.state.lastTeamStanding.TeamIdx;
        // The first standing hero names the team, and a hero of any other team means the round
        // goes on.
        if (!surviving)
            surviving = team;
        else if (*surviving != team)
            return;
    }
    auto& state = State();
    // When nobody is standing, surviving is empty: no team scores, but the round still ends. The
    // range test keeps the index within the fixed-size score array.
    if (surviving && *surviving >= 0 && *surviving < TeamScores::ScoresSize) state.TeamScores.Scores[*surviving] += 1;
    if (!WinningTeam()) {
        Rules::F().Events().RoundEnded();
        state.GameState.RoundEnd.UnionTag = GameRulesState_LastTeamStandingState_RoundEnd::ThisTag;
        state.GameState.RoundEnd.TimeUntilRoundStart = kit::FP(2);
    }
    // Input closes whether the round or the whole game is over; after a round, Update opens it
    // again when the next RoundStart countdown has run out.
    Rules::G().EnableInput = false;
}

std::optional<TeamDataLink> LastTeamStanding::WinningTeam() const {
    const auto reached = TeamModes::TeamsAtGoal(State().TeamScores, teams.size(), playToScore);
    // Should several teams be at the goal, the first one in the returned list wins.
    if (reached.empty()) return std::nullopt;
    return teams[static_cast<std::size_t>(reached.front())];
}

void LastTeamStanding::ObjectDied(Entity* what, Mind* killer) {
    auto* dead = CastTo<sim::Character>(what);
    if (dead == nullptr) {
        GameRulesData::ObjectDied(what, killer);
        return;
    }
    // A dead character gets a resurrection point and is not passed to the base, which would queue
    // its destruction. This is why the end of a round is judged by health and not just by whether
    // the hero exists.
    World::SpawnResurrectionPoint(dead);
    if (killer != nullptr && killer->GetRef() != dead->Fields.Mind)
        killer->Fields.GameRulesState.LastTeamStanding.KillCount += 1;
    if (Mind* mind = Rules::MindOf(dead)) mind->Fields.GameRulesState.LastTeamStanding.DeathCount += 1;
}

void LastTeamStanding::ReviveCompleted(sim::Character* reviver, sim::Character* revived) {
    (void)revived;
    // The credit goes to the reviver, and a reviver without a mind is skipped.
    if (Mind* mind = Rules::MindOf(reviver)) mind->Fields.GameRulesState.LastTeamStanding.ReviveTeammateCount += 1;
}

} // namespace sim
