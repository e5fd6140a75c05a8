#pragma once

#include "sim/game/rules/game_rules_data.h"

#include <boost/container/static_vector.hpp>

#include <cstdint>
#include <functional>
#include <optional>

/// What the team modes share: counting, filling, shuffling and spawning teams. Every team mode keeps a mind's
/// team index in the first word of its alignment.
namespace sim::TeamModes {

/// Team indexes, at most one per score of `TeamScores`.
using TeamIndexes = boost::container::static_vector<std::int32_t, TeamScores::ScoresSize>;

/// A mind's team index when its alignment has a value.
[[nodiscard]] std::optional<std::int32_t> TeamOf(const Mind* mind);
/// Minds per team, in a list of fixed room so that round restarts allocate nothing.
using TeamCounts = boost::container::static_vector<int, TeamScores::ScoresSize>;

/// The minds per team index; team indexes outside 0 .. teamCount - 1 are not counted. Throws
/// std::invalid_argument for more teams than a mode may have.
[[nodiscard]] TeamCounts PlayersPerTeam(int teamCount);
/// A player mind without a side for every player whose join data has arrived, in player order; how many.
int CreatePlayerMinds();
/// The teams among the first `teamCount` whose score has reached `goal`, in index order; only four teams score.
[[nodiscard]] TeamIndexes TeamsAtGoal(const TeamScores& scores, std::size_t teamCount, std::int32_t goal);
/// Adds `count` bots, each to a team with the fewest minds (the lowest index on a tie).
void AddBotsToTeams(int count, int teamCount, Alignment (*make)(std::int32_t));
/// Gives the minds in slot order blocks of P / T (one more for the first P mod T teams) by team index, P being
/// the number of minds; players without join data have no mind, so only the minds that exist are shared out.
void AssignBlocks(int teamCount, Alignment (*make)(std::int32_t));
/// Swaps the team indexes of the minds in slot order with random later ones.
void ShuffleTeams();
/// Queues the destruction of every mind's hero and sets the player slots to `Undefined`.
void ClearHeroes();
/// Pending spawns for the minds of team t at shuffled points of its list.
void SpawnTeam(kit::FP delay, int t, const std::vector<kit::FPVector2>& points, int count);
/// The spawn list of team t; throws std::runtime_error naming `what` when the map has none or it is empty.
[[nodiscard]] const std::vector<kit::FPVector2>& TeamPoints(const MapExtraData::TeamMapData& data, int t,
                                                            const char* what);
/// Refuses a map whose spawn lists do not cover every team, before anything is created.
void RequireTeamPoints(const MapExtraData::TeamMapData& data, int teamCount, const char* what);
/// Refuses, before a mode creates anything, a set-up of `humans` minds and `bots` more (none when negative) that
/// the frame cannot hold: throws std::runtime_error "This has been configured to allocate too many minds". Counted
/// in 64 bits, so that no count a configuration may hold wraps.
void RequireMindRoom(std::int64_t humans, std::int64_t bots);
/// The start of a round of a team mode: every hero goes, and each team's minds are queued to spawn after `delay`
/// on that team's points of `data`.
void PrepareToSpawnEveryone(kit::FP delay, int teamCount, const MapExtraData::TeamMapData& data, const char* what);

} // namespace sim::TeamModes
