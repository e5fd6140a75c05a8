/*
 * Copies the collected scene into the map data of the simulation, one baker per kind of marker.
 * The bakers replace their own part of the data instead of adding to it, so baking again does not
 * pile up entries. Broken references and teams raise exceptions. TeleporterBaker also writes into
 * `staticDataIdxs`, which must already have its full size when it runs.
 */
#include "content/bake/maps/map_scene.h"

#include "platform/kit/log.h"

#include <stdexcept>

namespace bake {

namespace {

// Without a log the line is dropped, so bakers need no check of their own.
void Note(MapBakeLog* log, const std::string& prefix, const std::string& line) {
    if (log != nullptr) log->info.push_back(prefix + line);
}

// Counts spawn points over the teams, not the teams themselves.
std::size_t CountOf(const sim::MapExtraData::TeamMapData& data) {
    std::size_t count = 0;
    for (const auto& team : data.spawnPoints) count += team.data.size();
    return count;
}

} // namespace

void SpawnPointBaker::OnBake(const MapScene& scene, sim::MapExtraData& data, MapBakeLog* log,
                             const std::string& prefix) {
    data.deathmatchData = {};
    for (const auto& spawn : scene.deathmatchSpawns) data.deathmatchData.spawnPoints.push_back(spawn.position);
    sim::MapExtraData::TeamMapData teams;
    for (const auto& spawn : scene.teamSpawns) {
        // Checked before the cast, which would turn -1 into a huge size. The list then grows up to
        // the team's index: a lone spawn of team 2 gives three entries, the first two empty.
        if (spawn.team < 0) throw std::invalid_argument("a team spawn has a team below 0");
        while (teams.spawnPoints.size() < static_cast<std::size_t>(spawn.team) + 1) teams.spawnPoints.emplace_back();
        teams.spawnPoints[static_cast<std::size_t>(spawn.team)].data.push_back(spawn.position);
    }
    // The three team modes get separate copies of the same spawn points.
    data.lastTeamStandingData = teams;
    data.bombDefusalData = teams;
    data.teamDeathmatchData = teams;
    Note(log, prefix, kit::Format("Baked {0} deathmatch spawn points", data.deathmatchData.spawnPoints.size()));
    Note(log, prefix, kit::Format("Baked {0} last team standing spawn points", CountOf(data.lastTeamStandingData)));
    Note(log, prefix, kit::Format("Baked {0} bomb defusal spawn points", CountOf(data.bombDefusalData)));
    Note(log, prefix, kit::Format("Baked {0} team deathmatch spawn points", CountOf(data.teamDeathmatchData)));
}

void DeathCircleBaker::OnBake(const MapScene& scene, sim::MapExtraData& data) {
    auto& points = data.lastManStandingData.deathCircleSpawnPoints;
    points.clear();
    for (const auto& spawn : scene.deathCircleSpawns) points.push_back(spawn.position);
}

void SingleplayerBaker::OnBake(const MapScene& scene, sim::MapExtraData& data, MapBakeLog* log,
                               const std::string& prefix) {
    // Without a player spawn the existing singleplayer data stays untouched.
    if (!scene.singleplayerSpawn) {
        if (!scene.singleplayerBots.empty()) throw std::invalid_argument("the bots need a player spawn");
        return;
    }
    data.singleplayerData = {scene.singleplayerSpawn->position, scene.singleplayerSpawn->rotation, {}};
    for (const auto& bot : scene.singleplayerBots) data.singleplayerData.bots.push_back(bot.ToSim());
    Note(log, prefix, kit::Format("Baked singleplayer map data ({0} bots)", data.singleplayerData.bots.size()));
}

void BotBaker::OnBake(const MapScene& scene, sim::MapExtraData& data, MapBakeLog* log, const std::string& prefix) {
    data.waypoints.clear();
    for (const auto& waypoint : scene.waypoints) {
        sim::MapExtraData::Waypoint baked{waypoint.position, {}};
        for (std::size_t next : waypoint.next) {
            // Links are indexes into this same list, which is baked in order without gaps, so they
            // remain valid. With 3 waypoints, 0 to 2 pass and 3 throws.
            if (next >= scene.waypoints.size()) throw std::out_of_range("a waypoint links to no waypoint");
            baked.nextIdxs.push_back(static_cast<std::int32_t>(next));
        }
        data.waypoints.push_back(std::move(baked));
    }
    Note(log, prefix, "Baked " + std::to_string(data.waypoints.size()) + " waypoints");
}

void PermanentBaker::OnBake(const MapScene& scene, sim::MapExtraData& data, MapBakeLog* log,
                            const std::string& prefix) {
    data.spawnPermanents = scene.permanents;
    Note(log, prefix, kit::Format("Baked {0} permanents", data.spawnPermanents.size()));
}

void TeleporterBaker::OnBake(const MapScene& scene, sim::MapExtraData& data, MapBakeLog* log,
                             const std::string& prefix) {
    data.teleporters.clear();
    for (const auto& view : scene.teleporters) {
        const auto teleporter = view.ToSim();
        // The size before the push is the index the teleporter is about to get, so this must come
        // first. `at` throws for a collider index outside the table, including a negative one,
        // which the cast makes huge.
        data.staticDataIdxs.at(static_cast<std::size_t>(teleporter.staticColliderIdx)) =
            static_cast<std::int32_t>(data.teleporters.size());
        data.teleporters.push_back(teleporter);
    }
    Note(log, prefix, kit::Format("Baked {0} teleporters", data.teleporters.size()));
}

} // namespace bake
