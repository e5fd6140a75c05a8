/*
 * Supplies what the game modes share: a base class that places the map's permanent objects, clears
 * the map between rounds, ends the game and answers who is friendly, and the Rules helpers that
 * check the setup and create minds and spawns. Modes call the Require helpers first, since these
 * throw, and the creating helpers after them. The helpers keep no state of their own; they work on
 * the current frame and its globals.
 */
#include "sim/game/rules/game_rules_data.h"

#include "platform/kit/log.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/world_services.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/match_frame.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/state/arrange_in_buckets.h"
#include "sim/state/extra_constants.h"
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <cstdint>
#include <stdexcept>

namespace sim {

namespace {

// Gives texts such as "Class 'guid': teams is empty", so `problem` has to read on from the field
// name.
std::string FieldError(const kit::Asset& asset, const std::string& field, const std::string& problem) {
    return kit::Format("{0} '{1}': {2} {3}", asset.ClassName(), asset.Guid(), field, problem);
}

} // namespace

// Each link between waypoints must be a valid index: with three waypoints 0 to 2 pass, while -1
// and 3 throw.
void MapExtraData::Validate() const {
    const auto count = static_cast<std::int32_t>(waypoints.size());
    for (std::size_t i = 0; i < waypoints.size(); ++i)
        for (std::int32_t next : waypoints[i].nextIdxs)
            if (next < 0 || next >= count)
                throw std::invalid_argument(FieldError(*this, kit::Format("waypoints[{0}].nextIdxs", i),
                                                       "names a waypoint that does not exist"));
    // Only the upper end is tested here; negative entries pass.
    for (std::int32_t idx : staticDataIdxs)
        if (idx >= static_cast<std::int32_t>(teleporters.size()))
            throw std::invalid_argument(FieldError(*this, "staticDataIdxs", "names a teleporter that does not exist"));
}

bool GameRulesData::OnInit() {
    SpawnPermanents();
    return true;
}

// The base step only removes the entity. Modes that score call it from their override and then do
// their own counting.
void GameRulesData::ObjectDied(Entity* what, Mind* killer) {
    (void)killer;
    if (what != nullptr) what->Destroy();
}

// Permanents are active objects themselves, so they are spawned again after the sweep; earlier,
// they would be destroyed with the rest. Heroes and minds are not touched here.
void GameRulesData::PreRoundCleanup() {
    Frame& f = Rules::F();
    auto objects = f.GetAllActiveObjects();
    while (objects.Next()) f.DestroyEntity(&objects.Current->_entity);
    auto points = f.GetAllResurrectionPoints();
    while (points.Next()) f.DestroyEntity(&points.Current->_entity);
    auto spawns = f.GetAllImpendingSpawns();
    while (spawns.Next()) f.DestroyEntity(&spawns.Current->_entity);
    auto collectibles = f.GetAllCollectibles();
    while (collectibles.Next()) f.DestroyEntity(&collectibles.Current->_entity);
    SpawnPermanents();
}

// Without a runtime configuration the count is 0 and the answer is true.
bool GameRulesData::ConnectedPlayersAreReady() {
    Frame& f = Rules::F();
    const int count = f.RuntimeConfig() != nullptr ? f.RuntimeConfig()->PlayerCount : 0;
    for (int p = 0; p < count; ++p)
        if (f.GetPlayerData(p) == nullptr) return false;
    return true;
}

// Time is counted from frame 120: with ticks of 0.25 and a timeout of 10, the answer turns true at
// frame 160. Without constants the timeout is zero, so frame 120 itself is enough.
bool GameRulesData::CheckGameInitTimeout() {
    Frame& f = Rules::F();
    const ExtraConstants* constants = MatchConstants();
    const kit::FP timeout = constants != nullptr ? constants->gameStartTimeout : kit::FP::Zero;
    return f.DeltaTime() * kit::FP(f.Number - 120) >= timeout;
}

// Disabling GameRulesSystem matters because the winning condition stays true afterwards; another
// Update would report the end of the game again.
void GameRulesData::EndGame() {
    Frame& f = Rules::F();
    f.Global()->EnableInput = false;
    f.SystemDisable<GameRulesSystem>();
}

bool GameRulesData::IsFriendly(const Mind* a, const Mind* b) const {
    if (a == nullptr || b == nullptr) return false;
    return IsFriendly(a->Fields.alignment, b->Fields.alignment);
}

// Goes from hero to mind to alignment, where the mode's own override decides. A hero without a
// mind is friendly to nobody.
bool GameRulesData::IsFriendly(const sim::Character* a, const sim::Character* b) const {
    if (a == nullptr || b == nullptr) return false;
    return IsFriendly(Rules::MindOf(a), Rules::MindOf(b));
}

// Does nothing without map data. The setup points into the map's entries, which are passed over
// when they do not support this mode.
void GameRulesData::SpawnPermanents() const {
    const MapExtraData* map = Rules::Map();
    if (map == nullptr) return;
    for (const auto& permanent : map->spawnPermanents) {
        if (!IsSupportedIn(permanent.supportedModes)) continue;
        World::ObjectSetup setup;
        setup.position = permanent.worldPosition;
        setup.rotation = permanent.rotation;
        setup.velocity = permanent.velocity;
        setup.viewName = &permanent.viewName;
        setup.collisionLayer = permanent.collisionLayer;
        setup.collider = permanent.collider;
        setup.mass = permanent.mass;
        setup.material = &permanent.material;
        setup.isTrigger = permanent.isTrigger;
        setup.components = &permanent.components;
        World::SpawnActiveObject(setup);
    }
}

// An empty list means every mode. Otherwise the very same asset must be linked; another
// configuration of the same class does not match.
bool GameRulesData::IsSupportedIn(const std::vector<GameRulesDataLink>& modes) const {
    if (modes.empty()) return true;
    for (const auto& link : modes)
        if (LinkedAsset(link) == this) return true;
    return false;
}

GameRulesData* GameRulesData::Running() {
    Frame* f = Frame::Current;
    return f != nullptr ? ReferencedAsset(f->Global()->GameRules.Template) : nullptr;
}

namespace Rules {

Frame& F() {
    return CurrentFrame();
}

globals_& G() {
    return *F().Global();
}

GameRulesState& State() {
    return G().GameRules.State;
}

const MapExtraData* Map() {
    return F().MapExtraData();
}

const MapExtraData& RequireMap() {
    const MapExtraData* map = Map();
    if (map == nullptr) throw std::runtime_error("The map has no simulation data");
    return *map;
}

void ClearPlayerStates() {
    for (auto& player : G().Players) player.State = Player_state::Undefined;
}

namespace {

/// A player's mind before its loadout: the players' mind, the hero of the join data and the player index.
Mind* NewPlayerMind(int player) {
    Frame& f = F();
    const RuntimePlayer* data = f.GetPlayerData(player);
    Mind* mind = f.CreateMindWithNullCheck();
    MindOps::SetTemplate(mind, PlayersMind());
    // A slot without join data gets a mind with no hero set here.
    if (data != nullptr) MindOps::SetCharacterTemplate(mind, Heroes::Find(data->Template));
    mind->Fields.State.PlayerMind.Player = player;
    return mind;
}

} // namespace

// The creators in this namespace share one order: template, alignment, loadout, and only then is
// the mind's reference handed out.
Mind* CreatePlayerMind(int player, const Alignment& alignment) {
    Mind* mind = NewPlayerMind(player);
    mind->Fields.alignment = alignment;
    MindOps::InitializeLoadout(mind);
    F().Global()->PlayersAt(player)->Mind = mind->GetRef();
    return mind;
}

// Bots stand in for absent players, so the minds add up to `players + addBots`. With 4 slots, one
// absent, and 2 added bots, the three players take the arrangement's places 0 to 2 and the three
// bots 3 to 5. `prepare` runs before the loadout and is where the caller sets the alignment.
void CreateFreeForAllMinds(const std::vector<kit::FPVector2>& points, int addBots, const MindData* botMind,
                           kit::FP delay, const std::function<void(Mind*)>& prepare) {
    Frame& f = F();
    const int players = f.RuntimeConfig()->PlayerCount;
    const auto arrangement = ArrangeInBuckets::Shuffled(static_cast<int>(points.size()), players + addBots);
    int placed = 0;
    int absent = 0;
    for (int p = 0; p < players; ++p) {
        if (f.GetPlayerData(p) == nullptr) {
            ++absent;
            continue;
        }
        Mind* mind = NewPlayerMind(p);
        prepare(mind);
        MindOps::InitializeLoadout(mind);
        f.Global()->PlayersAt(p)->Mind = mind->GetRef();
        CreatePendingSpawn(mind->GetRef(), PointAt(points, arrangement.At(placed++), "spawn points"), delay);
    }
    for (int i = 0; i < absent + addBots; ++i) {
        Mind* mind = f.CreateMindWithNullCheck();
        MindOps::SetTemplate(mind, botMind != nullptr ? botMind : BotsMind());
        prepare(mind);
        MindOps::InitializeLoadout(mind);
        CreatePendingSpawn(mind->GetRef(), PointAt(points, arrangement.At(placed + i), "spawn points"), delay);
    }
}

// Leaves the spawn to the caller, unlike the bots made by CreateFreeForAllMinds.
Mind* CreateBotMind(const Alignment& alignment, const MindData* mindData) {
    Mind* mind = F().CreateMindWithNullCheck();
    MindOps::SetTemplate(mind, mindData != nullptr ? mindData : BotsMind());
    mind->Fields.alignment = alignment;
    MindOps::InitializeLoadout(mind);
    return mind;
}

// The result refers to the map's own list. Empty slots count as bots in the waypoint check: 8
// slots with 5 joined and 3 added bots make 6.
const std::vector<kit::FPVector2>& RequireFreeForAll(int addBots, const MindData* botMind) {
    const int players = F().RuntimeConfig()->PlayerCount;
    // One slot short of the frame's: a free-for-all holds at most 15 minds. Counted in 64 bits, so that no count
    // of bots that a configuration may hold wraps past the test.
    if (std::int64_t{players} + addBots >= Mind::MAX_COUNT)
        throw std::runtime_error("This has been configured to allocate too many minds");
    const auto& points = RequireMap().deathmatchData.spawnPoints;
    if (points.empty()) throw std::runtime_error("The map has no deathmatch spawn points");
    RequireWaypointsForBots(players - JoinedPlayers() + addBots, botMind);
    return points;
}

ImpendingSpawn* CreatePendingSpawn(EntityRefMind mind, kit::FPVector2 position, kit::FP delay) {
    ImpendingSpawn* spawn = F().CreateImpendingSpawnWithNullCheck();
    spawn->Fields.WhoToSpawn = mind;
    spawn->Fields.SecondsUntilSpawn = delay;
    spawn->Transform2D.Position = position;
    // The spawn effect is optional: without constants the spawn is still created, just with no
    // view set.
    const ExtraConstants* constants = MatchConstants();
    if (constants != nullptr && constants->autoGeneratedByClient)
        spawn->View._view = ViewNamed(constants->autoGeneratedByClient->spawnEffectView);
    return spawn;
}

Mind* MindOf(const sim::Character* character) {
    return character != nullptr ? F().GetMind(character->Fields.Mind) : nullptr;
}

MindList AllMinds() {
    MindList minds;
    auto all = F().GetAllMinds();
    while (all.Next()) minds.push_back(all.Current);
    return minds;
}

// An index out of range throws through `at`; a negative one becomes a huge value in the cast and
// throws as well.
kit::FPVector2 PointAt(const std::vector<kit::FPVector2>& points, int index, const char* what) {
    if (points.empty()) throw std::runtime_error(kit::Format("The map has no {0}", what));
    return points.at(static_cast<std::size_t>(index));
}

kit::FPVector2 RandomPoint(const std::vector<kit::FPVector2>& points, const char* what) {
    // Tested before drawing, so the random range holds at least one index.
    if (points.empty()) throw std::runtime_error(kit::Format("The map has no {0}", what));
    return PointAt(points, G().Rand.BiasedBetween(0, static_cast<std::int32_t>(points.size())), what);
}

int JoinedPlayers() {
    Frame& f = F();
    int joined = 0;
    for (int p = 0; p < f.RuntimeConfig()->PlayerCount; ++p) joined += f.GetPlayerData(p) != nullptr ? 1 : 0;
    return joined;
}

// Only bots driven by a TrainingAIMind need waypoints; with another template, or with no bots, a
// map without them is accepted.
void RequireWaypointsForBots(int bots, const MindData* botMind) {
    if (bots <= 0) return;
    const MindData* mind = botMind != nullptr ? botMind : BotsMind();
    if (dynamic_cast<const TrainingAIMind*>(mind) == nullptr) return;
    const MapExtraData* map = Map();
    if (map == nullptr || map->waypoints.empty()) throw std::runtime_error("The map has no waypoints for the bots");
}

// Team indices address the fixed score array, hence the upper limit. The message spells out 4, so
// it has to change along with ScoresSize.
void ValidateTeamCount(const kit::Asset& asset, std::size_t count) {
    if (count == 0) throw std::invalid_argument(FieldError(asset, "teams", "is empty"));
    if (count > static_cast<std::size_t>(TeamScores::ScoresSize))
        throw std::invalid_argument(FieldError(asset, "teams", "has more than 4 teams"));
}

} // namespace Rules

} // namespace sim
