/*
 * Plays a team game with timed respawns, from a start countdown to the first team that reaches the
 * target score. OnInit checks the team count, the map's spawn points and the room for minds first,
 * and then creates minds, assigns teams, adds bots and queues the spawns. During play ObjectDied
 * books the points and queues the respawn, while Update looks at the scores each tick and ends the
 * game. One team index ties everything together: it selects the entry in teams, the score, the
 * map's spawn list and the value in a mind's alignment.
 */
#include "sim/game/rules/team_deathmatch.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/arrange_in_buckets.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {

namespace {

// Handed to TeamModes as its make function, so that the shared code can write alignments without
// knowing this mode.
Alignment TeamAlignment(std::int32_t team) {
    return Alignment::Team(team);
}

const char* AwardName(TeamDeathmatch::AwardKillPointsFor value) {
    switch (value) {
    case TeamDeathmatch::AwardKillPointsFor::Kill:
        return "Kill";
    case TeamDeathmatch::AwardKillPointsFor::Death:
        return "Death";
    }
    return "Unknown";
}

constexpr const char* PointsName = "team deathmatch spawn points";

} // namespace

GameRulesState_TeamDeathmatch& TeamDeathmatch::State() {
    return Rules::State().teamDeathmatch;
}

TeamDeathmatch* TeamDeathmatch::Template() {
    return Rules::Configured<TeamDeathmatch>();
}

void TeamDeathmatch::Validate() const {
    Rules::ValidateTeamCount(*this, teams.size());
}

bool TeamDeathmatch::OnInit() {
    // All checks from here to the base OnInit come before the first mind is created, so a refused
    // set-up leaves no minds behind.
    if (!StartGate()) return false;
    Validate();
    const int teamCount = static_cast<int>(teams.size());
    TeamModes::RequireTeamPoints(Rules::RequireMap().teamDeathmatchData, teamCount, PointsName);
    const auto* extra = Rules::ExtraData<TeamDeathmatchExtraData>();
    const int addBots = extra != nullptr ? extra->addBots : 0;
    // The absent players' places go to bots, and the configured bots come on top.
    const int joined = Rules::JoinedPlayers();
    // With 6 player places, 4 joined and addBots at 2, this asks for 4 humans and 6 - 4 + 2 = 4
    // bots, 8 minds in all.
    TeamModes::RequireMindRoom(joined, std::int64_t{Rules::F().PlayerCount()} - joined + addBots);
    Rules::RequireWaypointsForBots(Rules::F().PlayerCount() + addBots - joined);
    GameRulesData::OnInit();
    const int created = TeamModes::CreatePlayerMinds();
    // Has to run while the player minds are the only ones: it reads a player number from each
    // mind. The bots follow because they fill up the smallest teams, which requires the players'
    // teams to be known.
    AssignPlayerTeams();
    AddBotsToTeams(Rules::F().PlayerCount() + addBots - created);
    // Comes after the bots, since it counts the members of each team. The spawns get the same
    // delay as the countdown below.
    PrepareToSpawnEveryone(gameStartDelay);
    auto& state = State();
    state.stateUnionType = GameRulesState_TeamDeathmatch_UnionType::GameStart;
    state.stateUnion.gameStart.timeUntilPlaying = gameStartDelay;
    return true;
}

void TeamDeathmatch::AssignPlayerTeams() const {
    Frame& f = Rules::F();
    const int teamCount = static_cast<int>(teams.size());
    const Rules::MindList minds = Rules::AllMinds();
    // A party is the teamId from the player's join data, accepted only within 0 .. teamCount - 1.
    // Anything else counts as having no party.
    auto partyOf = [&](const Mind* mind) -> std::optional<std::int32_t> {
        const RuntimePlayer* data = f.GetPlayerData(mind->Fields.State.PlayerMind.Player);
        if (data == nullptr || !data->teamId || *data->teamId < 0 || *data->teamId >= teamCount) return std::nullopt;
        return data->teamId;
    };
    // Parties are honoured for everybody or for nobody: a single mind without a valid one sends
    // all players to the shuffled split below.
    bool everyoneHasParty = true;
    for (const Mind* mind : minds) everyoneHasParty = everyoneHasParty && partyOf(mind).has_value();
    if (!everyoneHasParty) {
        const auto arrangement = ArrangeInBuckets::Shuffled(teamCount, static_cast<int>(minds.size()));
        for (std::size_t i = 0; i < minds.size(); ++i)
            minds[i]->Fields.alignment = Alignment::Team(arrangement.At(static_cast<int>(i)));
        return;
    }
    // Shuffles which team each party becomes, not the players. If At(0) yields 1, everyone in
    // party 0 plays for team 1, so parties stay together.
    const auto arrangement = ArrangeInBuckets::Shuffled(teamCount, teamCount);
    // Every mind has a party here, as tested above.
    for (Mind* mind : minds) mind->Fields.alignment = Alignment::Team(arrangement.At(partyOf(mind).value_or(0)));
}

void TeamDeathmatch::AddBotsToTeams(int count) const {
    TeamModes::AddBotsToTeams(count, static_cast<int>(teams.size()), &TeamAlignment);
}

void TeamDeathmatch::PrepareToSpawnEveryone(kit::FP delay) const {
    TeamModes::PrepareToSpawnEveryone(delay, static_cast<int>(teams.size()), Rules::RequireMap().teamDeathmatchData,
                                      PointsName);
}

bool TeamDeathmatch::IsFriendly(const Alignment& p1, const Alignment& p2) const {
    return p1.hasValue && p2.hasValue && p1.state.team.teamIdx == p2.state.team.teamIdx;
}

void TeamDeathmatch::Update() {
    auto& state = State();
    switch (state.stateUnionType) {
    case GameRulesState_TeamDeathmatch_UnionType::Playing:
        break;
    case GameRulesState_TeamDeathmatch_UnionType::GameStart:
        // Input is switched off again on each tick of the countdown. The tick that brings the time
        // to zero or below switches it back on in the same call, so with a delay of 0 the first
        // Update already moves on to Playing.
        Rules::G().EnableInput = false;
        state.stateUnion.gameStart.timeUntilPlaying -= Rules::F().DeltaTime();
        if (state.stateUnion.gameStart.timeUntilPlaying <= kit::FP::Zero) {
            state.stateUnionType = GameRulesState_TeamDeathmatch_UnionType::Playing;
            Rules::G().EnableInput = true;
        }
        break;
    default:
        throw std::runtime_error(kit::Format("Unhandled {0}", static_cast<std::int32_t>(state.stateUnionType)));
    }
    const auto winner = WinningTeam();
    if (!winner) return;
    EndGame();
    Rules::F().Events().GameEnded_TeamDeathmatch(AssetRef<TeamData>(LinkedAsset(*winner)));
}

std::optional<TeamDataLink> TeamDeathmatch::WinningTeam() const {
    const auto reached = TeamModes::TeamsAtGoal(State().TeamScores, teams.size(), playToScore);
    if (reached.empty()) return std::nullopt;
    // If several teams are at the goal in the same check, the lowest index wins. The index fits
    // the list because TeamsAtGoal looks at no more than teams.size() teams.
    return teams[static_cast<std::size_t>(reached.front())];
}

void TeamDeathmatch::UpdateKillerStats(sim::Character* dead, Mind* killer) const {
    Mind* deadMind = Rules::MindOf(dead);
    auto& scores = State().TeamScores.Scores;
    const int teamCount = static_cast<int>(teams.size());
    // Runs before the killer is examined, so in Death mode a fall without a killer or by a
    // friend's hand scores as well. The point goes to index 1 - team: a death in team 0 raises
    // scores[1]. That formula needs exactly two teams, hence the exception.
    if (awardKillPointsOn == AwardKillPointsFor::Death) {
        if (teamCount != 2)
            throw std::runtime_error(kit::Format("{0} value {1} is not supported with {2} teams", "awardKillPointsOn",
                                                 AwardName(awardKillPointsOn), teamCount));
        const auto team = TeamModes::TeamOf(deadMind);
        if (team && (*team == 0 || *team == 1)) scores[1 - *team] += 1;
    }
    if (killer == nullptr) {
        kit::Log::Info("Character died with no killer");
        return;
    }
    // The comparison of the minds covers heroes who kill themselves, whatever their alignment.
    if (GameRulesData::IsFriendly(killer, deadMind) || killer == deadMind) {
        kit::Log::Info("Character died to a friendly - no points");
        return;
    }
    const auto team = TeamModes::TeamOf(killer);
    if (!team) return;
    // The personal kill count grows in both award modes; the team score below grows here only in
    // Kill mode.
    killer->Fields.GameRulesState.teamDeathmatch.kills += 1;
    if (awardKillPointsOn == AwardKillPointsFor::Kill && *team >= 0 && *team < TeamScores::ScoresSize)
        scores[*team] += 1;
}

void TeamDeathmatch::ObjectDied(Entity* what, Mind* killer) {
    GameRulesData::ObjectDied(what, killer);
    auto* dead = CastTo<sim::Character>(what);
    if (dead == nullptr) return;
    // Points are booked before the tests below, so a fallen hero without a mind or team can still
    // earn the killer a point.
    UpdateKillerStats(dead, killer);
    Mind* mind = Rules::MindOf(dead);
    if (mind == nullptr) return;
    mind->Fields.GameRulesState.teamDeathmatch.deaths += 1;
    // A mind without a team has its death counted but gets no respawn, as there is no spawn list
    // to choose from.
    const auto team = TeamModes::TeamOf(mind);
    if (!team) return;
    const auto& points = TeamModes::TeamPoints(Rules::RequireMap().teamDeathmatchData, *team, PointsName);
    // The random point is chosen at the moment of death, not when respawnTime has run out.
    Rules::CreatePendingSpawn(mind->GetRef(), Rules::RandomPoint(points, PointsName), respawnTime);
}

} // namespace sim
