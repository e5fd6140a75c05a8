/*
 * Builds the scene for a match that runs on this machine. The options are first resolved to a
 * mode, a hero and a map, and the asset registry is activated. Then come the cameras, the match
 * object with its input and view components, the intro and scenery, and last the map object whose
 * runner receives the rules, the player's hero and the seed. The order matters because later steps
 * take pointers to cameras made earlier and look up what earlier steps registered.
 */
#include "client/modes/match_scene.h"

#include "client/assets/asset_db.h"
#include "client/match/aim/local_ability_indicator.h"
#include "client/match/arena/arena_look.h"
#include "client/match/cameras/camera_copy.h"
#include "client/match/cameras/camera_look_at.h"
#include "client/match/cameras/camera_manager.h"
#include "client/match/cameras/pinch_zoom.h"
#include "client/match/cameras/player_follow_camera.h"
#include "client/match/cameras/post_game_camera.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/cameras/set_rotation_from_screen_orientation.h"
#include "client/match/cameras/transposer.h"
#include "client/match/controls/keyboard_mouse_input.h"
#include "client/match/controls/set_cursor_texture.h"
#include "client/match/controls/sim_input_poller.h"
#include "client/match/controls/touch_feedback.h"
#include "client/match/controls/touch_input.h"
#include "client/match/controls/touch_manager.h"
#include "client/match/extra_data_holders.h"
#include "client/match/game_manager.h"
#include "client/match/views/content_views.h"
#include "client/match/views/entity_view_updater.h"
#include "client/match/views/framerate_manager.h"
#include "client/match/views/sim_behavior_state.h"
#include "client/match/views/spawn_object_events.h"
#include "client/modes/hud/mode_hud.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace client {
namespace {

/// The team links of a team mode, in order; none for a free-for-all mode.
std::optional<std::vector<sim::TeamDataLink>> TeamLinksOf(const kit::Asset* rules) {
    // A null asset fails each cast too, so rules that were not found are treated like a mode
    // without teams.
    if (const auto* team = dynamic_cast<const sim::TeamDeathmatch*>(rules)) return team->teams;
    if (const auto* last = dynamic_cast<const sim::LastTeamStanding*>(rules)) return last->teams;
    if (const auto* bomb = dynamic_cast<const sim::BombDefusal*>(rules)) return MatchReads::TeamLinks(*bomb);
    return std::nullopt;
}

/// The intro of the mode from its template: its two teams by their names and colours, or one free-for-all side.
void AddPregameIntro(engine::World& world, const kit::Asset* rules) {
    RegisterPregameIntro();
    const auto teams = TeamLinksOf(rules);
    engine::Object& intro =
        ContentTemplates().Instantiate(world, teams ? "match/pregame_team.json" : "match/pregame_ffa.json");
    auto* controller = intro.GetComponent<PregameCameraController>();
    // A scenario sets the player's side against the foes: its left column is the player's side, not a free-for-all.
    if (controller != nullptr && dynamic_cast<const sim::Singleplayer*>(rules) != nullptr)
        controller->ffaTeam.teamName = "Your side";
    // Team names and colours are filled in only for exactly two teams and with a mode host
    // present; otherwise the template's own sides stay. The scenario's side name is set before
    // this point because singleplayer rules have no team links and return here.
    ModeHost* host = ModeHost::Get();
    if (!teams || controller == nullptr || host == nullptr || teams->size() != 2) return;
    const auto left = host->Team((*teams)[0].Instance());
    const auto right = host->Team((*teams)[1].Instance());
    if (left) controller->leftTeam = {left->teamName, left->color};
    if (right) controller->rightTeam = {right->teamName, right->color};
}

} // namespace

// Throws std::invalid_argument for an unknown mode, hero or map and std::logic_error when content
// is not loaded. These checks come before the first object is created, so a bad option does not
// leave a half-built scene in the world. `arena.heroes` must not be empty when no hero is named.
void BuildLocalMatchScene(engine::World& world, const PracticeArena& arena, const LocalMatchOptions& options) {
    // Scenarios are searched first, so a scenario wins over a mode that answers to the same name.
    const PracticeArena::Scenario* scenario = arena.FindScenario(options.mode);
    const auto mode = scenario != nullptr ? std::optional(scenario->rules) : arena.FindMode(options.mode);
    // A mode without a Guid is refused as well, since the registry lookups further down go by it.
    if (!mode || !mode->Guid) throw std::invalid_argument("Unknown mode: " + options.mode);
    const std::string& modeGuid = *mode->Guid;
    const PracticeArena::Hero* hero = options.hero.empty() ? &arena.heroes.front() : arena.FindHero(options.hero);
    if (hero == nullptr) throw std::invalid_argument("Unknown hero: " + options.hero);
    // The map is chosen in steps: a named map wins, then the scenario's own, then the practice map
    // for plain singleplayer, then the arena's default.
    std::shared_ptr<kit::Map> fallback = scenario != nullptr ? scenario->map : arena.map;
    const auto singleplayer = arena.FindMode("singleplayer");
    // Compares Guids, not names, so it holds whatever name the mode was found under. If there is
    // no practice map, the arena's default remains.
    if (scenario == nullptr && singleplayer && singleplayer->Guid == mode->Guid)
        if (auto practice = arena.FindMap("practice")) fallback = std::move(practice);
    const std::shared_ptr<kit::Map> played = options.map.empty() ? fallback : arena.FindMap(options.map);
    // Also catches a fallback that is itself null, in which case the name in the message is empty.
    if (played == nullptr) throw std::invalid_argument("Unknown map: " + options.map);
    if (!AssetDB::Loaded()) throw std::logic_error("The match's content is not loaded");
    GameManager::UseAssets(arena.registry);
    arena.registry->Activate();

    engine::Object& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::SceneCamera>();
    camera.projection = engine::Projection::Orthographic;
    camera.orthographicHeight = 12;
    camera.nearPlane = 0.5f;
    camera.farPlane = 500;
    cameraObject.AddComponent<engine::CameraDriver>().blendTime = 0.8f;
    // The aim previews are drawn over the arena by a camera that rides on the main one with the same lens.
    camera.cullingMask &= ~(1 << LocalAbilityIndicator::IndicatorLayer);
    // As a child of the main camera it moves along with it without code of its own.
    engine::Object& indicatorCameraObject = world.CreateObject("Indicator Camera", &cameraObject);
    auto& indicatorCamera = indicatorCameraObject.AddComponent<engine::SceneCamera>();
    // One step deeper than the main camera and without clearing, so the previews go on top of the
    // finished picture. Its mask holds just the layer that was removed from the main camera, so
    // previews are not drawn twice.
    indicatorCamera.depth = camera.depth + 1;
    indicatorCamera.clear = false;
    indicatorCamera.cullingMask = 1 << LocalAbilityIndicator::IndicatorLayer;
    auto& lensCopy = cameraObject.AddComponent<CameraCopy>();
    lensCopy.sourceCamera = &camera;
    lensCopy.dstCamera = &indicatorCamera;

    // The parent carries priority 50 and its two children 0, so neither child outranks the mixing
    // camera they belong to.
    engine::Object& mixingObject = world.CreateObject("Match Camera");
    mixingObject.AddComponent<engine::VirtualCamera>().priority = 50;
    engine::Object& gameCameraObject = world.CreateObject("Game Camera", &mixingObject);
    auto& gameCamera = gameCameraObject.AddComponent<engine::VirtualCamera>();
    gameCamera.priority = 0;
    // Height and angle also set the switch distance computed below: 13 / (2 * tan(1.5 degrees)) is
    // about 248 units, which stays within the main camera's far plane of 500. Change one of them
    // and that distance moves too.
    gameCamera.orthographicHeight = 13;
    gameCamera.fovY = 3;
    // The offset is about 26.2 units long, the square root of 361 + 324.
    gameCameraObject.AddComponent<Transposer>().followOffset = {-19, 18, 0};
    gameCameraObject.AddComponent<PlayerFollowCamera>();
    gameCameraObject.AddComponent<PinchZoom>();
    gameCameraObject.AddComponent<SetRotationFromScreenOrientation>();

    engine::Object& sweepObject = world.CreateObject("Sweep Camera", &mixingObject);
    auto& sweep = sweepObject.AddComponent<engine::VirtualCamera>();
    sweep.priority = 0;
    // Starts inactive, which leaves the game camera as the one active child of the mixing camera
    // at this point.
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
    // The cursor image is left out on a phone, while the keyboard and mouse component above is
    // added in both cases.
    if (!options.phone) {
        auto& cursor = match.AddComponent<SetCursorTexture>();
        cursor.cursorTexture = "effects/match_cursor.svg";
        cursor.hotSpot = {3, 2};
    }
    if (options.phone) {
        match.AddComponent<TouchInput>();
        // Sits on an object of its own and is created only when no instance exists yet, so
        // building a scene again does not add a second one while the first lives.
        if (!TouchFeedback::InstanceExists()) world.CreateObject("Touch Feedback").AddComponent<TouchFeedback>();
    }
    // Has to come before the intro, which asks the mode host for team names and colours and goes
    // without them if there is none.
    if (ModeHost::Get() == nullptr) ModeHud::AddTo(world, AssetDB::ContentFolder());
    RegisterContentViews(*arena.registry, AssetDB::ContentFolder());
    match.AddComponent<SpawnObjectEvents>().makeView = SpawnObjectEvents::ContentViews(AssetDB::ContentFolder());
    // Takes the addresses of the main camera and the mixer, so both must have been created by now.
    auto& cameras = match.AddComponent<CameraManager>();
    cameras.cameraComponent = &camera;
    cameras.cameraMixer = &mixer;
    // Far enough back that the narrow perspective lens frames the height the orthographic view shows.
    cameras.distanceOffsetToSwitchFromOrthographicToPerspective =
        gameCamera.orthographicHeight / (2 * std::tan(glm::radians(gameCamera.fovY) / 2));
    match.AddComponent<PostGameCamera>();

    AddPregameIntro(world, arena.registry->ByGuid(modeGuid));
    BuildMatchScenery(world, *played, arena.registry->FindByGuid<sim::GameRulesData>(modeGuid));
    engine::Object& map = world.CreateObject("Map");
    map.AddComponent<MapData>().map = played->Guid();
    // When no holder was added for these rules, the general one is used, so the bot count and the
    // rules still reach the map object.
    if (!AddExtraDataHolder(map, arena.registry->FindByGuid<sim::GameRulesData>(modeGuid), options.bots)) {
        auto& extra = map.AddComponent<BotsExtraData>();
        extra.bots = options.bots;
        extra.rules = *mode;
    }
    auto& runner = map.AddComponent<LocalDebugRunner>();
    runner.rules = *mode;
    runner.constants = arena.constants;
    // The player's hero goes in as the body, apart from the bots' list below.
    runner.body = hero->link;
    runner.randomSeed = options.seed;
    // Bots may draw on the arena's full list of heroes in its order, the player's own hero
    // included.
    for (std::size_t i = 0; i < arena.heroes.size(); ++i) runner.botLoadouts.push_back(arena.heroes[i].link);
}

} // namespace client
