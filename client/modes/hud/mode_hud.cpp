/*
 * Connects the mode HUD to the running match: HUD code asks the ModeHost interface, and the
 * answers come from the game manager, the camera manager, the entity views and the asset data.
 * AddTo puts the component in a scene, OnCreate loads the settings and templates and then
 * registers the host, and LateUpdate gives each hero view its overlay. Most of those services can
 * be absent, in which case queries return null, none, zero or false and commands do nothing.
 * Names, colours and icons start from a plain default and are replaced by what the content
 * supplies. The settings and the match counter are shared by all instances in the process.
 */
#include "client/modes/hud/mode_hud.h"

#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "client/match/cameras/camera_manager.h"
#include "client/match/cameras/pregame_camera_controller.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/mode_presentation.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/entity_view_root.h"
#include "client/match/views/entity_view_updater.h"
#include "client/modes/end/firework_spawner.h"
#include "client/modes/rules/match_reads.h"
#include "client/modes/rules/mode_containers.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"
#include "platform/kit/ascii_case.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/runtime_config.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace client {
namespace {

// Changes the first byte only, "knight" to "Knight". The cast to unsigned char is needed because
// std::toupper is undefined for negative values, which a plain char can hold for non-ASCII text.
std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

/// "#rrggbb" or "#rrggbbaa" as an opaque-by-default colour; none for any other text.
std::optional<glm::vec4> ParseHexColour(const std::string& text) {
    // The lengths include the '#', leaving three or four pairs of digits. The colour starts as all
    // ones, so six digits leave alpha at 1: "#ff8000" gives 1, 0.502, 0 and 1.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    glm::vec4 colour(1);
    for (std::size_t i = 1, channel = 0; i < text.size(); i += 2, ++channel) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // from_chars stops without an error at the first character that is not a digit. In
        // "#fg0000" it reads "f" and ends one character early, so the end has to be checked as
        // well.
        if (error != std::errc{} || end != text.data() + i + 2) return std::nullopt;
        colour[static_cast<glm::length_t>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return colour;
}

/// The first of `keys` that holds a non-empty text.
std::optional<std::string> TextOf(const boost::json::object& object, std::initializer_list<const char*> keys) {
    // The order of the keys is the order of preference. A key that is present with an empty or
    // non-string value is passed over like a missing one.
    for (const char* key : keys)
        if (const auto* value = object.if_contains(key);
            value != nullptr && value->is_string() && !value->get_string().empty())
            return std::string(value->get_string());
    return std::nullopt;
}

// Lives as long as the process and is overwritten by each ModeHud::OnCreate, so it holds the
// settings of the latest match scene and not those of one component.
boost::json::value& Settings() {
    static boost::json::value settings;
    return settings;
}

// Counts the ModeHuds created in this process. OnCreate increments before it reads, so the first
// match is number 1 and MatchId can use 0 for no match.
std::uint64_t& Generation() {
    static std::uint64_t generation = 0;
    return generation;
}

} // namespace

// Follows the Linux link to the running program: /opt/game/bin/client gives /opt/game/content. If
// the link cannot be read, the result is relative and depends on the working directory.
std::filesystem::path ModeHud::DefaultContent() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "content";
    return program.parent_path().parent_path() / "content";
}

ModeHud& ModeHud::AddTo(engine::World& world, std::filesystem::path content) {
    engine::Object& object = world.CreateObject("Mode HUD");
    // OnCreate reads `content`, so the object is held inactive until the path is set. Added to an
    // active object, the component could be created with an empty path.
    object.SetActive(false);
    auto& hud = object.AddComponent<ModeHud>();
    hud.content = std::move(content);
    object.SetActive(true);
    return hud;
}

// The order matters: types before the library that builds them, settings before the containers
// that are installed from them, and the host last, so that code finding it through ModeHost can
// already build templates.
void ModeHud::OnCreate() {
    RegisterModeComponents();
    library_ = std::make_unique<engine::TemplateLibrary>(content);
    Settings() = ModeContainers::ReadSettingsFile(content / "hud" / "modes.json");
    // Without an asset registry no containers are installed, but the HUD still becomes the host.
    if (auto registry = GameManager::Assets()) ModeContainers::Install(*registry, Settings());
    match_ = ++Generation();
    ModeHost::Set(this);
}

// Checks the heroes every frame instead of waiting for a spawn event, so a view that appears late
// or is built anew gets its overlay in the next pass.
void ModeHud::LateUpdate() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr || frame->Entities() == nullptr || heroOverlay.empty()) return;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        engine::Object* view = ViewObject(heroes.Current->_entity._ref);
        // The child's name is the only record that a view has its overlay. Renaming it in one of
        // the two places would add another overlay each frame.
        if (view != nullptr && view->Find("Hero overlay") == nullptr)
            if (engine::Object* overlay = Instantiate(heroOverlay, view)) overlay->SetName("Hero overlay");
    }
}

void ModeHud::OnDestroy() {
    ModeHost::Remove(this);
}

bool ModeHud::HasLocalPlayer() const {
    return LocalPlayerQueries::LocalPlayer().has_value();
}
sim::Mind* ModeHud::LocalMind() const {
    return LocalPlayerQueries::LocalMind();
}
sim::Mind* ModeHud::FocusedMind() const {
    return LocalPlayerQueries::GetFocusedMind();
}
bool ModeHud::GameStarted() const {
    SimRunner* runner = SimRunner::Default();
    return runner != nullptr && runner->GameStarted();
}

// Compares stages by their order in the enum, so stages placed before SpawnHud count as the intro.
// No running controller means no intro.
bool ModeHud::IntroPlaying() const {
    const PregameCameraController* intro = PregameCameraController::Running(GetWorld());
    return intro != nullptr && intro->CurrentStage() < PregameCameraController::Stage::SpawnHud;
}

// Gives null for an empty name, before OnCreate has made the library, and when building throws.
// The error is logged and goes no further, so a broken template costs its own piece of the HUD and
// not the frame; callers have to check the result.
engine::Object* ModeHud::Instantiate(const std::string& templateName, engine::Object* parent) {
    if (templateName.empty() || library_ == nullptr) return nullptr;
    try {
        return &library_->Instantiate(GetWorld(), templateName, parent);
    } catch (const std::exception& error) {
        engine::Logger::Error("Could not build " + templateName + ": " + error.what());
        return nullptr;
    }
}

engine::Object* ModeHud::ViewObject(sim::EntityRef entity) const {
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    return updater != nullptr ? updater->GetViewObject(entity) : nullptr;
}

sim::EntityRef ModeHud::EntityOfView(const engine::Object& object) const {
    const auto* root = object.GetComponentInParent<EntityViewRoot>(true);
    return root != nullptr ? root->EntityRef : sim::EntityRef{};
}

// Each pose has its own switch on the manager. Turning one on does not turn another off here, so a
// caller that changes poses clears the old one itself.
void ModeHud::SetHeroPose(engine::Object& view, HeroPose pose, bool on) {
    auto* manager = view.GetComponentInChildren<CharacterManager>(true);
    if (manager == nullptr) return;
    switch (pose) {
    case HeroPose::Jumping:
        manager->SetJumping(on);
        break;
    case HeroPose::IdleBob:
        manager->SetIdleBob(on);
        break;
    case HeroPose::Lost:
        manager->SetLoserAnim(on);
        break;
    }
}

// Like the other camera commands down to ResetCamera, this does nothing while there is no
// CameraManager.
void ModeHud::SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                         float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SweepToLookAtLivingPlayers(minimumDistanceFromPlayer, heightIncreaseOverDistance, heightOffset,
                                            zoomTimeInSeconds, finalFovInDegrees);
}

void ModeHud::SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                            float zoomTimeInSeconds, float finalFovInDegrees) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SweepToLookAt(target, offsetsFromCentered, zoomTimeInSeconds, finalFovInDegrees);
}

void ModeHud::SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds, float finalFovInDegrees,
                            float heightIncreaseOverDistance, float heightOffset) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SweepToLookAt(target, distance, zoomTimeInSeconds, finalFovInDegrees, heightIncreaseOverDistance,
                               heightOffset);
}

void ModeHud::ResetCamera() {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ResetCamera();
}

std::optional<std::pair<glm::vec3, glm::vec3>> ModeHud::MainCamera() const {
    CameraManager* cameras = CameraManager::Instance();
    engine::SceneCamera* camera = cameras != nullptr ? cameras->cameraComponent.Get() : nullptr;
    if (camera == nullptr) return std::nullopt;
    // Position first, then forward direction. Both are vec3, so the compiler will not notice a
    // caller that swaps them.
    return std::make_pair(camera->GetObject().Position(), camera->GetObject().Forward());
}

std::optional<std::pair<glm::vec2, bool>> ModeHud::ViewportPoint(glm::vec3 worldPosition) const {
    CameraManager* cameras = CameraManager::Instance();
    engine::SceneCamera* camera = cameras != nullptr ? cameras->cameraComponent.Get() : nullptr;
    if (camera == nullptr) return std::nullopt;
    // A screen size of 1 by 1 makes the result a fraction of the viewport instead of pixels.
    const auto screen = camera->WorldToScreen(worldPosition, glm::vec2(1, 1));
    // A point that cannot be projected still gets a place, centred across and outside the 0 to 1
    // range, with false beside it. No value at all is kept for the case without a camera.
    if (!screen) return std::make_pair(glm::vec2(0.5f, 1.5f), false);
    return std::make_pair(glm::vec2(screen->x, screen->y), true);
}

void ModeHud::SpawnFireworks(glm::vec3 worldPosition, const FireworkSpawnerConfig& settings) {
    static_cast<void>(FireworkSpawner::Instantiate(GetWorld(), worldPosition, settings));
}

std::uint64_t ModeHud::MatchId() const {
    return GameManager::Instance() != nullptr ? match_ : 0;
}
bool ModeHud::GameManagerExists() const {
    return GameManager::Instance() != nullptr;
}
void ModeHud::TeardownGame(bool gameCompleted, bool winner) {
    if (GameManager* manager = GameManager::Instance()) manager->TeardownGame(gameCompleted, winner);
}
bool ModeHud::OnlineGame() const {
    return GameManager::onlineGame;
}

GameRulesDataAsset* ModeHud::RulesAsset(const sim::GameRulesData* rules) const {
    return ModeContainers::For(rules);
}

// The same object as RulesAsset returns, seen through its ModePresentation interface.
ModePresentation* ModeHud::Presentation(const sim::GameRulesData* rules) const {
    return RulesAsset(rules);
}

// A player gets the display name, or a number counted from one, so player index 0 reads "Player
// 1". Other minds get a bot name, else the hero's name as in "Knight bot", else "Bot".
std::string ModeHud::MindName(const sim::Mind& mind) const {
    sim::Frame* frame = sim::Frame::Current;
    if (frame != nullptr && sim::MindOps::TemplateIs<sim::PlayerMind>(&mind)) {
        if (auto name = HumanDisplayName(mind); name && !name->empty()) return *name;
        return "Player " + std::to_string(mind.Fields.State.PlayerMind.Player + 1);
    }
    if (auto name = BotDisplayName(mind, !OnlineGame())) return *name;
    const kit::Asset* hero = sim::Assets().ById(mind.Fields._CharacterTemplate._id);
    return hero != nullptr ? Capitalised(hero->Name()) + " bot" : std::string("Bot");
}

// Builds the look in layers: asset name and white first, then whatever the client data holds. A
// team without client data therefore still has a usable look, and only a null team gives none.
std::optional<TeamLook> ModeHud::Team(const sim::TeamData* team) const {
    if (team == nullptr) return std::nullopt;
    TeamLook look{team->Name(), glm::vec4(1)};
    const auto* container = AssetDB::ClientData<AssetBase>(static_cast<const kit::Asset*>(team));
    if (container == nullptr) return look;
    const auto& client = container->ClientJson();
    if (const auto name = TextOf(client, {"teamName", "displayName"})) look.teamName = *name;
    if (const auto* colour = client.if_contains("color"); colour != nullptr && colour->is_array()) {
        const auto& c = colour->as_array();
        // Channels are replaced one by one, so missing or non-numeric entries stay 1 and entries
        // past the fourth are ignored: [1, 0.5] gives 1, 0.5, 1, 1.
        for (std::size_t i = 0; i < std::min<std::size_t>(c.size(), 4); ++i)
            if (c[i].is_number()) look.color[static_cast<glm::length_t>(i)] = c[i].to_number<float>();
    }
    // Read after "color", so a hex text under "colour" wins when both are present. One that does
    // not parse leaves the earlier colour in place.
    if (const auto hex = TextOf(client, {"colour"}))
        if (const auto parsed = ParseHexColour(*hex)) look.color = *parsed;
    return look;
}

std::optional<HeroLook> ModeHud::Hero(const sim::CharacterData* hero) const {
    const auto* asset = static_cast<const kit::Asset*>(hero);
    if (asset == nullptr) return std::nullopt;
    HeroLook look{Capitalised(asset->Name()), {}};
    const auto* container = AssetDB::ClientData<AssetBase>(asset);
    if (container == nullptr) return look;
    const auto& client = container->ClientJson();
    const auto* ui = client.if_contains("uiProperties");
    // Stands in when "uiProperties" is missing or not an object, so the lookups below need no
    // checks of their own. It has to be declared outside the expression because `properties` may
    // refer to it until the function ends.
    const boost::json::object none;
    const boost::json::object& properties = ui != nullptr && ui->is_object() ? ui->as_object() : none;
    // The preference is "prettyName", then "displayName", then the capitalised asset name already
    // in the look.
    if (const auto name = TextOf(properties, {"prettyName"}).value_or(TextOf(client, {"displayName"}).value_or(""));
        !name.empty())
        look.displayName = name;
    look.icon = TextOf(properties, {"icon"}).value_or(TextOf(client, {"icon"}).value_or(""));
    return look;
}

// The returned path is relative to `content`, and each candidate is returned only if its file
// exists there, so a stale entry falls through to the next choice. Empty means that no picture was
// found.
std::string ModeHud::AbilityIcon(const sim::AbilityData* ability) const {
    const auto* asset = static_cast<const kit::Asset*>(ability);
    if (asset == nullptr) return {};
    // Turns a name into a file name: "Fire Ball" becomes "fire_ball".
    auto slug = [](std::string_view text) {
        std::string lower = kit::AsciiLowercase(text);
        std::ranges::replace(lower, ' ', '_');
        return lower;
    };
    // The icon its content names, else its own icon by name, else the HUD's picture of its kind (the last part of
    // its GUID).
    if (const auto* container = AssetDB::ClientData<AssetBase>(asset)) {
        const auto& client = container->ClientJson();
        for (const char* key : {"icon", "sprite"})
            if (const auto* icon = client.if_contains(key);
                icon != nullptr && icon->is_string() && std::filesystem::exists(content / icon->get_string().c_str()))
                return std::string(icon->get_string());
    }
    std::string byName = "icons/" + slug(asset->Name()) + ".svg";
    if (!asset->Name().empty() && std::filesystem::exists(content / byName)) return byName;
    const std::string& guid = asset->Guid();
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole GUID is used.
    // "abilities/Dash" gives "hud/ability_dash.svg".
    const std::string kind = "hud/ability_" + slug(guid.substr(guid.find_last_of('/') + 1)) + ".svg";
    return std::filesystem::exists(content / kind) ? kind : std::string();
}

} // namespace client
