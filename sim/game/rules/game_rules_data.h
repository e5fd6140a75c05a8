#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/physics/body.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"
#include "sim/state/game_rules.h"
#include "sim/state/globals.h"

#include <boost/container/static_vector.hpp>
#include <boost/describe.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// The game mode framework: the abstract mode asset, the team and map data the modes read, and what every mode
/// shares (the start gate, the map permanents, the clean-up between rounds and the end of the game).
namespace sim {

class Frame;

/// A team's identity; a team's index is its position in its mode's list.
class TeamData final : public kit::Asset {
public:
    using kit::Asset::Asset;
};

BOOST_DESCRIBE_STRUCT(TeamData, (), ())

/// The map's simulation data, baked with the map.
class MapExtraData final : public kit::Asset {
public:
    using kit::Asset::Asset;

    struct Waypoint {
        kit::FPVector2 position;
        std::vector<std::int32_t> nextIdxs;
    };
    struct Permanent {
        std::optional<std::string> viewName;
        std::int32_t collisionLayer = 0;
        kit::FPVector2 worldPosition;
        kit::FPVector2 velocity;
        kit::FP rotation;
        std::vector<BehaviorTemplateLink> components;
        bool isTrigger = false;
        kit::FP mass;
        std::optional<std::string> material;
        kit::Shape2D collider;
        std::vector<GameRulesDataLink> supportedModes;
    };
    struct Teleporter {
        std::int32_t staticColliderIdx = 0;
        kit::FPVector2 destination;
    };
    struct SpawnPoints {
        std::vector<kit::FPVector2> data;
    };
    struct DeathmatchMapData {
        std::vector<kit::FPVector2> spawnPoints;
    };
    struct TeamMapData {
        std::vector<SpawnPoints> spawnPoints;
    };
    struct SingleplayerBot {
        Alignment_Union_Singleplayer_Team team{};
        kit::FPVector2 position;
        kit::FP rotation;
        CharacterDataLink body;
        MindDataLink mind;
        std::vector<BehaviorTemplateLink> behaviors;
    };
    struct SingleplayerMapData {
        kit::FPVector2 spawnPoint;
        kit::FP spawnPointRotation;
        std::vector<SingleplayerBot> bots;
    };
    struct LastManStandingMapData {
        std::vector<kit::FPVector2> deathCircleSpawnPoints;
    };

    std::vector<Waypoint> waypoints;
    std::vector<Permanent> spawnPermanents;
    std::vector<Teleporter> teleporters;
    std::vector<std::int32_t> staticDataIdxs;
    DeathmatchMapData deathmatchData;
    TeamMapData lastTeamStandingData;
    SingleplayerMapData singleplayerData;
    TeamMapData bombDefusalData;
    TeamMapData teamDeathmatchData;
    LastManStandingMapData lastManStandingData;

    /// Refuses data that would index out of range: a waypoint link or a teleporter index outside its list.
    /// Throws std::invalid_argument naming the asset and the field.
    void Validate() const;
};

BOOST_DESCRIBE_STRUCT(MapExtraData::DeathmatchMapData, (), (spawnPoints))
BOOST_DESCRIBE_STRUCT(MapExtraData::LastManStandingMapData, (), (deathCircleSpawnPoints))
BOOST_DESCRIBE_STRUCT(MapExtraData::Permanent, (),
                      (viewName, collisionLayer, worldPosition, velocity, rotation, components, isTrigger, mass,
                       material, collider, supportedModes))
BOOST_DESCRIBE_STRUCT(MapExtraData::SpawnPoints, (), (data))
BOOST_DESCRIBE_STRUCT(MapExtraData::SingleplayerBot, (), (team, position, rotation, body, mind, behaviors))
BOOST_DESCRIBE_STRUCT(MapExtraData::SingleplayerMapData, (), (spawnPoint, spawnPointRotation, bots))
BOOST_DESCRIBE_STRUCT(MapExtraData::TeamMapData, (), (spawnPoints))
BOOST_DESCRIBE_STRUCT(MapExtraData::Teleporter, (), (staticColliderIdx, destination))
BOOST_DESCRIBE_STRUCT(MapExtraData::Waypoint, (), (position, nextIdxs))
BOOST_DESCRIBE_STRUCT(MapExtraData, (),
                      (waypoints, spawnPermanents, teleporters, staticDataIdxs, deathmatchData, lastTeamStandingData,
                       singleplayerData, bombDefusalData, teamDeathmatchData, lastManStandingData))

/// The abstract mode. One asset runs a match; the frame's rules state holds everything that changes.
class GameRulesData : public kit::Asset {
public:
    using kit::Asset::Asset;

    std::vector<BehaviorTemplateLink> applyOnSpawn;
    std::vector<BehaviorTemplateLink> applyOnSpawnToHumans;

    /// Sets the mode up once its start condition holds; false keeps it waiting. The base spawns the permanents.
    virtual bool OnInit();
    [[nodiscard]] virtual bool IsFriendly(const Alignment& p1, const Alignment& p2) const = 0;
    virtual void Update() {}
    /// The base queues the destruction of what; null what or killer mean gone or none.
    virtual void ObjectDied(Entity* what, Mind* killer);
    virtual void ReviveCompleted(sim::Character* reviver, sim::Character* revived) { (void)reviver, (void)revived; }
    /// Removes every active object, revive point, pending spawn and collectible, then spawns the permanents anew.
    virtual void PreRoundCleanup();
    /// Refuses data that would hang or index out of range; throws std::invalid_argument naming asset and field.
    virtual void Validate() const {}

    /// Join data has arrived for every configured player.
    [[nodiscard]] static bool ConnectedPlayersAreReady();
    /// The start time-out has passed, counted from frame 120.
    [[nodiscard]] static bool CheckGameInitTimeout();
    /// Input off and the rules system disabled: the mode is no longer updated.
    static void EndGame();
    [[nodiscard]] bool IsFriendly(const Mind* a, const Mind* b) const;
    [[nodiscard]] bool IsFriendly(const sim::Character* a, const sim::Character* b) const;
    void SpawnPermanents() const;
    /// True for an empty list or one that links this very mode.
    [[nodiscard]] bool IsSupportedIn(const std::vector<GameRulesDataLink>& modes) const;

    /// The running mode of the current frame, or null.
    [[nodiscard]] static GameRulesData* Running();

protected:
    /// The shared start gate: every player present or the start time-out passed.
    [[nodiscard]] static bool StartGate() { return ConnectedPlayersAreReady() || CheckGameInitTimeout(); }
};

BOOST_DESCRIBE_STRUCT(GameRulesData, (), (applyOnSpawn, applyOnSpawnToHumans))

/// Shared helpers of the modes.
namespace Rules {
/// The current frame; throws when no tick is running.
[[nodiscard]] Frame& F();
[[nodiscard]] globals_& G();
[[nodiscard]] GameRulesState& State();
[[nodiscard]] const MapExtraData* Map();
/// The map data, refusing to go on without it: throws std::runtime_error.
[[nodiscard]] const MapExtraData& RequireMap();
/// The configured mode asset as a T, or null.
template <class T>
[[nodiscard]] T* Configured();
/// The configuration's extra data as a T, or null.
template <class T>
[[nodiscard]] T* ExtraData();
/// Sets every player slot's state to `Undefined`.
void ClearPlayerStates();
/// A new mind for a player from the join data: the players' mind, the hero of the join data (none when it names
/// no hero), the player index, and the player slot.
Mind* CreatePlayerMind(int player, const Alignment& alignment);
/// A new bot mind with the bots' mind (or `mindData`), the given side and its loadout.
Mind* CreateBotMind(const Alignment& alignment, const MindData* mindData = nullptr);
/// The minds of a free-for-all mode: one per player whose join data has arrived, then a bot (of `botMind`, or the
/// bots' mind when null) for every absent player and `addBots` more. `prepare` gives each new mind its side and
/// statistics before its loadout; each mind is queued to spawn after `delay` on `points` shuffled over all minds.
/// Throws std::runtime_error naming the spawn points when the list is empty.
void CreateFreeForAllMinds(const std::vector<kit::FPVector2>& points, int addBots, const MindData* botMind,
                           kit::FP delay, const std::function<void(Mind*)>& prepare);
/// The checks of a free-for-all mode before it creates anything, for its players and `addBots` more bots (of
/// `botMind`, or the bots' mind): refuses 16 heroes or more ("This has been configured to allocate too many
/// minds"), a map without deathmatch spawn points and bots without waypoints, all as std::runtime_error. Returns
/// the spawn points.
[[nodiscard]] const std::vector<kit::FPVector2>& RequireFreeForAll(int addBots, const MindData* botMind = nullptr);
/// A pending spawn of the mind at a position after a delay, with the spawn-effect view.
ImpendingSpawn* CreatePendingSpawn(EntityRefMind mind, kit::FPVector2 position, kit::FP delay);
/// The mind of a character, or null.
[[nodiscard]] Mind* MindOf(const sim::Character* character);
/// The minds in slot order, in a list that lives on the stack: the modes ask for it every tick.
using MindList = boost::container::static_vector<Mind*, Mind::MAX_COUNT>;
[[nodiscard]] MindList AllMinds();
/// Point `index` of a list; throws std::runtime_error naming the list when it is empty.
[[nodiscard]] kit::FPVector2 PointAt(const std::vector<kit::FPVector2>& points, int index, const char* what);
/// A random point of a non-empty list, drawn on the game's generator.
[[nodiscard]] kit::FPVector2 RandomPoint(const std::vector<kit::FPVector2>& points, const char* what);
/// The players whose join data has arrived.
[[nodiscard]] int JoinedPlayers();
/// Refuses a match whose `bots` bots (of `botMind`, or the bots' mind) would need the map's waypoints when the map
/// has none: throws std::runtime_error "The map has no waypoints for the bots". Scripted bots need none.
void RequireWaypointsForBots(int bots, const MindData* botMind = nullptr);
/// Refuses an empty or oversized team list: throws std::invalid_argument naming the asset and `teams`.
void ValidateTeamCount(const kit::Asset& asset, std::size_t count);
} // namespace Rules

} // namespace sim

#include "sim/game/rules/game_rules_data_impl.h"
