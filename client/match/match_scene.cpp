/*
 * Builds everything a local match needs inside a world: cameras, controls, views, mode
 * presentation, pregame intro, scenery and the map object whose runner starts the game. The
 * builder first resolves the mode, hero and map from the options and throws on an unknown name
 * before it creates an object, so a bad option leaves the world as it was. It then puts the
 * arena's asset registry in use, creates the objects and wires them together with raw pointers to
 * each other's components. The helpers follow asset links by GUID and treat an unset or unresolved
 * link as absent data, not as an error.
 */
#include "client/match/match_scene.h"

#include "client/assets/asset_db.h"
#include "client/match/arena/arena_look.h"
#include "client/match/cameras/camera_manager.h"
#include "client/match/cameras/pinch_zoom.h"
#include "client/match/cameras/player_follow_camera.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/cameras/set_rotation_from_screen_orientation.h"
#include "client/match/controls/keyboard_mouse_input.h"
#include "client/match/controls/sim_input_poller.h"
#include "client/match/controls/touch_input.h"
#include "client/match/controls/touch_manager.h"
#include "client/match/game_manager.h"
#include "client/match/match_mode_host.h"
#include "client/match/views/content_views.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/framerate_manager.h"
#include "client/match/views/sim_behavior_state.h"
#include "client/match/views/spawn_object_events.h"
#include "client/modes/hud/mode_hud.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "client/modes/rules/team_deathmatch_asset.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace client {
namespace {

/// Keeps the mode host of the match scene for as long as the scene lives.
class ModeHostBehaviour final : public engine::Component {
public:
    std::unique_ptr<MatchModeHost> host;

protected:
    // The scene builder dereferences `host` straight after `AddComponent` returns, so it has to be
    // filled here and not in a later callback such as the first update.
    void OnCreate() override { host = std::make_unique<MatchModeHost>(GetWorld()); }
    void OnDestroy() override { host.reset(); }
};

/// The containers of the arena's modes that have their own presentation.
void AddModeContainers(MatchModeHost& host, const PracticeArena& arena) {
    kit::AssetRegistry& registry = *arena.registry;
    for (const auto& [name, link] : arena.modes) {
        // A link with no GUID, or one the registry doesn't know, is skipped, and the other modes
        // still get their containers.
        const kit::Asset* found = link.Guid ? registry.ByGuid(*link.Guid) : nullptr;
        if (found == nullptr) continue;
        const std::shared_ptr<kit::Asset> shared = registry.Shared(found->Id());
        const kit::Asset* mode = shared.get();
        // The concrete class decides the container. A mode that is neither of these two classes
        // gets none from this function.
        if (const auto* deathmatch = dynamic_cast<const sim::Deathmatch*>(mode)) {
            auto asset = std::make_unique<DeathmatchAsset>(shared);
            asset->friendlyName = mode->Name();
            // Eight matches the size of the palette, so each colour is used once; index 8 would
            // wrap round to the first colour again.
            for (int i = 0; i < 8; ++i) asset->playerColors.colors.push_back(PaletteColour(i));
            host.SetRulesAsset(deathmatch, std::move(asset));
        } else if (const auto* team = dynamic_cast<const sim::TeamDeathmatch*>(mode)) {
            auto asset = std::make_unique<TeamDeathmatchAsset>(shared);
            asset->friendlyName = mode->Name();
            host.SetRulesAsset(team, std::move(asset));
        }
    }
}

/// The team list of a team mode, in team order; empty for another mode.
std::vector<sim::TeamDataLink> TeamsOf(const kit::Asset* rules) {
    if (const auto* mode = dynamic_cast<const sim::TeamDeathmatch*>(rules)) return mode->teams;
    if (const auto* mode = dynamic_cast<const sim::LastTeamStanding*>(rules)) return mode->teams;
    std::vector<sim::TeamDataLink> links;
    // These teams wrap their link in a larger element, so the links are copied out one by one; the
    // order is kept because callers pick teams by index.
    if (const auto* mode = dynamic_cast<const sim::BombDefusal*>(rules))
        for (const auto& team : mode->teams) links.push_back(team.link);
    return links;
}

/// The name and colour a team's data gives the intro ("#rrggbb" colours); none without them.
std::optional<PregameCameraController::Team> TeamLookOf(const std::vector<sim::TeamDataLink>& links,
                                                        std::size_t index) {
    // A mode with a single team gives a look for index 0 and none for index 1, and a mode without
    // teams gives none at all.
    if (index >= links.size()) return std::nullopt;
    const std::optional<std::string>& guid = links[index].Guid;
    if (!guid) return std::nullopt;
    const AssetBase* container = AssetDB::FindAsset(std::string_view(*guid));
    if (container == nullptr) return std::nullopt;
    const auto& client = container->ClientJson();
    const auto* name = client.if_contains("displayName");
    const auto* colour = client.if_contains("colour");
    // Name and colour count only as a pair: if either is missing or isn't a string, the whole look
    // is dropped.
    if (name == nullptr || !name->is_string() || colour == nullptr || !colour->is_string()) return std::nullopt;
    const std::string hex(colour->as_string());
    // Seven characters are the hash and six digits, so the short form "#fff" and forms with an
    // alpha part are turned down.
    if (hex.size() != 7 || hex.front() != '#') return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data() + 1, hex.data() + hex.size(), value, 16);
    // `from_chars` stops without an error at the first character that isn't a hex digit. For
    // "#12zz56" it reads 0x12 and leaves `end` on the first z, so only the comparison with the end
    // of the text rejects it.
    if (error != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
    // Shifts one byte down and scales it to 0..1. "#ff8000" parses to 0xff8000: shift 16 gives 255
    // and so 1.0, shift 8 gives 128 and so about 0.502, shift 0 gives 0.
    const auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
    return PregameCameraController::Team{std::string(name->as_string()), {channel(16), channel(8), channel(0), 1.0f}};
}

/// The intro of the mode: two named teams, or one free-for-all side.
void AddPregameIntro(engine::World& world, const PracticeArena& arena, const sim::Link<sim::GameRulesData>& mode) {
    const kit::Asset* rules = mode.Guid ? arena.registry->ByGuid(*mode.Guid) : nullptr;
    // A `dynamic_cast` of null gives null, so a mode whose rules can't be found takes the
    // free-for-all branch below.
    const bool teams = dynamic_cast<const sim::TeamDeathmatch*>(rules) != nullptr ||
                       dynamic_cast<const sim::LastTeamStanding*>(rules) != nullptr ||
                       dynamic_cast<const sim::BombDefusal*>(rules) != nullptr;
    engine::Object& intro = world.CreateObject("Pregame");
    engine::Object& rig = world.CreateObject("CameraRig", &intro);
    engine::Object& camera = world.CreateObject("Intro Camera", &rig);
    // Ranks above the 50 of "Match Camera", which this scene creates as well.
    camera.AddComponent<engine::VirtualCamera>().priority = 200;
    if (!teams) {
        intro.AddComponent<FFAModePregameCameraController>();
        return;
    }
    // The cards of team 0 stand on the left: the headers name the mode's own first and second team.
    auto& controller = intro.AddComponent<TeamModePregameCameraController>();
    const std::vector<sim::TeamDataLink> links = TeamsOf(rules);
    // Each side is set on its own; one without a look keeps the controller's default values.
    if (const auto left = TeamLookOf(links, 0)) controller.leftTeam = *left;
    if (const auto right = TeamLookOf(links, 1)) controller.rightTeam = *right;
}

} // namespace

void BuildLocalMatchScene(engine::World& world, const PracticeArena& arena, const LocalMatchOptions& options) {
    const PracticeArena::Scenario* scenario = arena.FindScenario(options.mode);
    // Scenarios are searched first, so a scenario hides a plain mode of the same name and brings
    // its own rules and map.
    const auto mode = scenario != nullptr ? std::optional(scenario->rules) : arena.FindMode(options.mode);
    if (!mode) throw std::invalid_argument("Unknown mode: " + options.mode);
    // An empty option picks the arena's first hero, which requires `arena.heroes` to hold at least
    // one entry.
    const PracticeArena::Hero* hero = options.hero.empty() ? &arena.heroes.front() : arena.FindHero(options.hero);
    if (hero == nullptr) throw std::invalid_argument("Unknown hero: " + options.hero);
    std::shared_ptr<kit::Map> fallback = scenario != nullptr ? scenario->map : arena.map;
    // Applies only when no scenario has this name. If there is no "practice" map, the arena's own
    // map stays in place.
    if (scenario == nullptr && options.mode == "singleplayer")
        if (auto practice = arena.FindMap("practice")) fallback = std::move(practice);
    // A map named in the options wins over the scenario's map as well as the arena's.
    const std::shared_ptr<kit::Map> played = options.map.empty() ? fallback : arena.FindMap(options.map);
    if (played == nullptr) throw std::invalid_argument("Unknown map: " + options.map);
    GameManager::UseAssets(arena.registry);
    // Rules lookups such as `RunningRules` go through the active registry, so it is set before the
    // scene's components are created.
    arena.registry->Activate();

    engine::Object& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::SceneCamera>();
    camera.projection = engine::Projection::Orthographic;
    camera.orthographicHeight = 12;
    camera.nearPlane = 0.5f;
    camera.farPlane = 500;
    cameraObject.AddComponent<engine::CameraDriver>().blendTime = 0.8f;

    engine::Object& mixingObject = world.CreateObject("Match Camera");
    mixingObject.AddComponent<engine::VirtualCamera>().priority = 50;
    engine::Object& gameCameraObject = world.CreateObject("Game Camera", &mixingObject);
    auto& gameCamera = gameCameraObject.AddComponent<engine::VirtualCamera>();
    gameCamera.priority = 0;
    gameCamera.followOffset = {-19, 18, 0};
    gameCamera.orthographicHeight = 13;
    gameCamera.fovY = 3;
    gameCameraObject.AddComponent<PlayerFollowCamera>();
    gameCameraObject.AddComponent<PinchZoom>();
    gameCameraObject.AddComponent<SetRotationFromScreenOrientation>();

    engine::Object& sweepObject = world.CreateObject("Sweep Camera", &mixingObject);
    auto& sweep = sweepObject.AddComponent<engine::VirtualCamera>();
    sweep.priority = 0;
    // The sweep camera starts switched off, but the camera manager still receives its address
    // below.
    sweepObject.SetActive(false);
    auto& mixer = mixingObject.AddComponent<RotationalMixingCamera>();

    engine::Object& match = world.CreateObject("Match");
    match.AddComponent<EntityViewUpdater>();
    match.AddComponent<SimBehaviorState>();
    match.AddComponent<FramerateManager>();
    match.AddComponent<GameManager>();
    match.AddComponent<TouchManager>();
    match.AddComponent<SimInputPoller>();
    match.AddComponent<KeyboardMouseInput>();
    // Touch input comes on top of keyboard and mouse, which are added either way.
    if (options.phone) match.AddComponent<TouchInput>();
    // The baked content's modes are presented by the mode HUD; the built-in fixture keeps its own small host.
    if (ModeHost::Instance() == nullptr && AssetDB::Loaded()) ModeHud::AddTo(world, AssetDB::ContentFolder());
    // Asks again because the line above can have installed a host; the small host is added only if
    // there still is none.
    if (ModeHost::Instance() == nullptr) AddModeContainers(*match.AddComponent<ModeHostBehaviour>().host, arena);
    if (AssetDB::Loaded()) RegisterContentViews(*arena.registry, AssetDB::ContentFolder());
    if (AssetDB::Loaded())
        match.AddComponent<SpawnObjectEvents>().makeView = SpawnObjectEvents::ContentViews(AssetDB::ContentFolder());
    auto& cameras = match.AddComponent<CameraManager>();
    // These are plain addresses of components owned by their own objects, so those objects must
    // stay alive for as long as the manager uses them.
    cameras.cameraComponent = &camera;
    cameras.gameCamera = &gameCamera;
    cameras.sweepCamera = &sweep;
    cameras.mixingCamera = &mixer;

    AddPregameIntro(world, arena, *mode);
    // The scenery gets a null rules pointer when the mode's link has no GUID.
    BuildMatchScenery(world, *played,
                      mode->Guid ? arena.registry->FindByGuid<sim::GameRulesData>(*mode->Guid) : nullptr);
    engine::Object& map = world.CreateObject("Map");
    // Only the GUID of the map is stored here, so the map is found again through the registry.
    map.AddComponent<MapData>().map = played->Guid();
    auto& extra = map.AddComponent<BotsExtraData>();
    extra.bots = options.bots;
    extra.rules = *mode;
    auto& runner = map.AddComponent<LocalDebugRunner>();
    // The runner and the extra data above must carry the same rules; change both together.
    runner.rules = *mode;
    runner.constants = arena.constants;
    runner.body = hero->link;
    runner.randomSeed = options.seed;
    // Takes in every hero in arena order, including the one the player has chosen.
    for (std::size_t i = 0; i < arena.heroes.size(); ++i) runner.botLoadouts.push_back(arena.heroes[i].link);
}

} // namespace client
