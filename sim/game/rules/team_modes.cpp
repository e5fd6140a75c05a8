/*
 * Provides the steps from which team modes build a game or round: checking limits, creating player
 * minds, filling teams and queueing spawns. Membership is stored nowhere but in the minds'
 * alignments, and the functions that need team sizes count them afresh from there. Teams must
 * therefore be settled before PrepareToSpawnEveryone, which clears the heroes, counts the members
 * and spawns team by team. The functions that assign teams take a make function, through which
 * each mode supplies its own kind of alignment.
 */
#include "sim/game/rules/team_modes.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/arrange_in_buckets.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sim::TeamModes {

std::optional<std::int32_t> TeamOf(const Mind* mind) {
    if (mind == nullptr || !mind->Fields.alignment.hasValue) return std::nullopt;
    return mind->Fields.alignment.state.team.teamIdx;
}

TeamCounts PlayersPerTeam(int teamCount) {
    // TeamCounts has a fixed room of ScoresSize entries, so a larger number must be stopped before
    // the list is built. Zero or a negative number gives an empty list.
    if (teamCount > TeamScores::ScoresSize)
        throw std::invalid_argument(kit::Format("{0} teams are more than a mode may have", teamCount));
    TeamCounts counts(static_cast<std::size_t>(teamCount > 0 ? teamCount : 0), 0);
    for (Mind* mind : Rules::AllMinds()) {
        const auto team = TeamOf(mind);
        if (team && *team >= 0 && *team < teamCount) counts[static_cast<std::size_t>(*team)] += 1;
    }
    return counts;
}

int CreatePlayerMinds() {
    Frame& f = Rules::F();
    int created = 0;
    for (int p = 0; p < f.RuntimeConfig()->PlayerCount; ++p) {
        // Players without data are skipped, so the result can be lower than PlayerCount; a caller
        // can make up the difference with bots.
        if (f.GetPlayerData(p) == nullptr) continue;
        Rules::CreatePlayerMind(p, Alignment::None);
        ++created;
    }
    return created;
}

TeamIndexes TeamsAtGoal(const TeamScores& scores, std::size_t teamCount, std::int32_t goal) {
    TeamIndexes teams;
    // The cap keeps the index inside Scores when a mode lists more teams. With scores 3, 5, 5, 0
    // and a goal of 5, the result is 1, 2.
    const auto count = static_cast<std::int32_t>(std::min(teamCount, static_cast<std::size_t>(TeamScores::ScoresSize)));
    for (std::int32_t i = 0; i < count; ++i)
        if (scores.Scores[i] >= goal) teams.push_back(i);
    return teams;
}

void AddBotsToTeams(int count, int teamCount, Alignment (*make)(std::int32_t)) {
    if (count <= 0 || teamCount <= 0) return;
    // Counted once and then kept up to date by hand as bots are added, so the minds are not walked
    // again for each bot. Counts of 2, 1, 1 and three bots give teams 1, 2 and then 0.
    TeamCounts perTeam = PlayersPerTeam(teamCount);
    for (int n = 0; n < count; ++n) {
        // The bot starts in team 0 only until its real team is found; perTeam does not see this
        // interim value.
        Mind* bot = Rules::CreateBotMind(make(0));
        std::int32_t team = 0;
        for (std::int32_t t = 0; t < teamCount; ++t)
            if (perTeam[static_cast<std::size_t>(t)] < perTeam[static_cast<std::size_t>(team)]) team = t;
        bot->Fields.alignment = make(team);
        perTeam[static_cast<std::size_t>(team)] += 1;
    }
}

void AssignBlocks(int teamCount, Alignment (*make)(std::int32_t)) {
    if (teamCount <= 0) return;
    const Rules::MindList minds = Rules::AllMinds();
    const auto players = static_cast<int>(minds.size());
    std::size_t next = 0;
    for (int t = 0; t < teamCount; ++t) {
        // Seven minds in three teams give sizes 3, 2 and 2. The sizes add up to the number of
        // minds, so nobody is left over.
        const int size = players / teamCount + (t < players % teamCount ? 1 : 0);
        for (int k = 0; k < size && next < minds.size(); ++k) minds[next++]->Fields.alignment = make(t);
    }
}

// Only indexes change hands, so each team keeps its size. Run it after the teams have been
// assigned, since it swaps whatever the alignments hold.
void ShuffleTeams() {
    const Rules::MindList minds = Rules::AllMinds();
    const auto count = static_cast<std::int32_t>(minds.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t j = Rules::G().Rand.BiasedBetween(i, count);
        auto& a = minds[static_cast<std::size_t>(i)]->Fields.alignment.state.team.teamIdx;
        auto& b = minds[static_cast<std::size_t>(j)]->Fields.alignment.state.team.teamIdx;
        std::swap(a, b);
    }
}

void ClearHeroes() {
    Rules::ClearPlayerStates();
    for (Mind* mind : Rules::AllMinds())
        if (sim::Character* hero = MindOps::Character(mind)) Rules::F().DestroyCharacter(hero);
}

void SpawnTeam(kit::FP delay, int t, const std::vector<kit::FPVector2>& points, int count) {
    if (count <= 0) return;
    const auto arrangement = ArrangeInBuckets::Shuffled(static_cast<int>(points.size()), count);
    int j = 0;
    for (Mind* mind : Rules::AllMinds()) {
        // An empty optional is unequal to t, so minds without a team are skipped too. j counts
        // this team's minds alone and thus matches the positions in the arrangement.
        if (TeamOf(mind) != t || j >= count) continue;
        Rules::CreatePendingSpawn(mind->GetRef(), Rules::PointAt(points, arrangement.At(j), "team spawn points"),
                                  delay);
        ++j;
    }
}

const std::vector<kit::FPVector2>& TeamPoints(const MapExtraData::TeamMapData& data, int t, const char* what) {
    // The negative test comes first because the cast to size_t would turn -1 into a huge index.
    if (t < 0 || static_cast<std::size_t>(t) >= data.spawnPoints.size() ||
        data.spawnPoints[static_cast<std::size_t>(t)].data.empty())
        throw std::runtime_error(kit::Format("The map has no {0} for team {1}", what, t));
    return data.spawnPoints[static_cast<std::size_t>(t)].data;
}

void RequireMindRoom(std::int64_t humans, std::int64_t bots) {
    // A negative bot number must not make room for more humans: 6 and -2 count as 6 minds, not 4.
    if (humans + std::max<std::int64_t>(bots, 0) > Mind::MAX_COUNT)
        throw std::runtime_error("This has been configured to allocate too many minds");
}

void RequireTeamPoints(const MapExtraData::TeamMapData& data, int teamCount, const char* what) {
    for (int t = 0; t < teamCount; ++t) (void)TeamPoints(data, t, what);
}

// The old heroes go first, then each team is spawned with the size just counted. TeamPoints throws
// for a team without points, so modes call RequireTeamPoints during set-up.
void PrepareToSpawnEveryone(kit::FP delay, int teamCount, const MapExtraData::TeamMapData& data, const char* what) {
    ClearHeroes();
    const TeamCounts perTeam = PlayersPerTeam(teamCount);
    for (int t = 0; t < teamCount; ++t)
        SpawnTeam(delay, t, TeamPoints(data, t, what), perTeam[static_cast<std::size_t>(t)]);
}

} // namespace sim::TeamModes
