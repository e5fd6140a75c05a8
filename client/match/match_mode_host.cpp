/*
 * Answers the mode code's requests by passing them to the match's own parts: the runner, the view
 * updater, the camera manager and the game manager. These are looked up on each call and not
 * stored, so they may come and go while the host lives, and a missing one gives null, none, false
 * or no action. The host does own the mode containers. `SetRulesAsset` keeps each container, its
 * presentation and the entry in `ModePresentations` in step, and `Presentation` forwards the
 * match's calls to its container.
 */
#include "client/match/match_mode_host.h"

#include "client/match/cameras/camera_manager.h"
#include "client/match/game_manager.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "client/match/views/character_manager.h"
#include "client/match/views/entity_view_updater.h"
#include "client/modes/rules/game_rules_data_asset.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/world.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/game_rules_data.h"

#include <cctype>

namespace client {
namespace {

// Raises the first character only: "bot" becomes "Bot", and empty text stays empty. The cast to
// unsigned char matters because `std::toupper` is undefined for negative values, which a plain
// char can hold.
std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

} // namespace

MatchModeHost::MatchModeHost(engine::World& world) : world_(world) {
    Register(this);
}

MatchModeHost::~MatchModeHost() {
    // `ModePresentations` was handed raw pointers, so they are withdrawn before the maps free the
    // presentations. The class name is read through the map's key, so the rules assets must still
    // be alive when the host is destroyed.
    for (auto& [rules, presentation] : presentations_) ModePresentations::Set(rules->ClassName(), nullptr);
    // Unregisters only while this host is the registered one, so a host that registered later
    // keeps its place.
    if (Instance() == this) Register(nullptr);
}

void MatchModeHost::SetRulesAsset(const sim::GameRulesData* rules, std::unique_ptr<GameRulesDataAsset> asset) {
    if (rules == nullptr) return;
    // The old presentation is withdrawn first and erased next, so no registered pointer outlives
    // its object. Its container is dropped or replaced only after that, because the presentation
    // refers to it.
    ModePresentations::Set(rules->ClassName(), nullptr);
    presentations_.erase(rules);
    if (!asset) {
        assets_.erase(rules);
        return;
    }
    // The presentation refers to the container object itself. Moving the owning pointer into
    // `assets_` below does not move that object, so the reference stays valid.
    auto presentation = std::make_unique<Presentation>(*asset);
    ModePresentations::Set(rules->ClassName(), presentation.get());
    presentations_[rules] = std::move(presentation);
    assets_[rules] = std::move(asset);
}

bool MatchModeHost::HasLocalPlayer() const {
    return LocalPlayerQueries::LocalPlayer().has_value();
}

sim::Mind* MatchModeHost::LocalMind() const {
    return LocalPlayerQueries::LocalMind();
}

sim::Mind* MatchModeHost::FocusedMind() const {
    return LocalPlayerQueries::GetFocusedMind();
}

bool MatchModeHost::GameStarted() const {
    SimRunner* runner = SimRunner::Default();
    return runner != nullptr && runner->GameStarted();
}

engine::Object* MatchModeHost::Instantiate(const std::string&, engine::Object*) {
    return nullptr;
}

engine::Object* MatchModeHost::ViewObject(sim::EntityRef entity) const {
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    return updater != nullptr ? updater->GetViewObject(entity) : nullptr;
}

// Searches from the object upwards, so a nested part of a view, such as a child hit by a query,
// gives the entity of its view root.
sim::EntityRef MatchModeHost::EntityOfView(const engine::Object& object) const {
    if (const auto* root = object.GetComponentInParent<EntityViewRoot>()) return root->EntityRef;
    return sim::EntityRef::None;
}

void MatchModeHost::SetHeroPose(engine::Object& view, HeroPose pose, bool on) {
    // Looks on the given object only, not its children: pass the object that carries the
    // `CharacterManager`, or the pose is ignored.
    auto* hero = view.GetComponent<CharacterManager>();
    if (hero == nullptr) return;
    switch (pose) {
    case HeroPose::Jumping:
        hero->SetJumping(on);
        break;
    case HeroPose::IdleBob:
        hero->SetIdleBob(on);
        break;
    case HeroPose::Lost:
        hero->SetLoserAnim(on);
        break;
    }
}

void MatchModeHost::SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                               float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SweepToLookAtLivingPlayers(minimumDistanceFromPlayer, heightIncreaseOverDistance, heightOffset,
                                            zoomTimeInSeconds, finalFovInDegrees);
}

void MatchModeHost::SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                                  float zoomTimeInSeconds, float finalFovInDegrees) {
    CameraManager* cameras = CameraManager::Instance();
    if (cameras == nullptr) return;
    // Only the first offset counts, and it is reduced to a horizontal distance and a height; its
    // direction is not passed on. An offset of (3, 2, 4) gives distance 5 and height 2, and an
    // empty list gives distance 6 and height 3.
    const glm::vec3 offset = offsetsFromCentered.empty() ? glm::vec3(0, 3, 6) : offsetsFromCentered.front();
    cameras->SweepToLookAt(target, glm::length(glm::vec2(offset.x, offset.z)), zoomTimeInSeconds, finalFovInDegrees, 0,
                           offset.y);
}

void MatchModeHost::SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds,
                                  float finalFovInDegrees, float heightIncreaseOverDistance, float heightOffset) {
    if (CameraManager* cameras = CameraManager::Instance())
        cameras->SweepToLookAt(target, distance, zoomTimeInSeconds, finalFovInDegrees, heightIncreaseOverDistance,
                               heightOffset);
}

void MatchModeHost::ResetCamera() {
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ResetCamera();
}

std::optional<std::pair<glm::vec3, glm::vec3>> MatchModeHost::MainCamera() const {
    engine::SceneCamera* camera = engine::SceneCamera::Main(world_);
    if (camera == nullptr) return std::nullopt;
    return std::pair{camera->GetObject().Position(), camera->GetObject().Forward()};
}

std::optional<std::pair<glm::vec2, bool>> MatchModeHost::ViewportPoint(glm::vec3 worldPosition) const {
    engine::SceneCamera* camera = engine::SceneCamera::Main(world_);
    if (camera == nullptr) return std::nullopt;
    const glm::vec2 size = world_.ScreenSize();
    const auto screen = camera->WorldToScreen(worldPosition, size);
    // A point that cannot be projected gives the screen's centre with false, so callers must test
    // the flag before using the position.
    if (!screen) return std::pair{glm::vec2(0.5f), false};
    // Pixels become fractions of the screen: (960, 270) on a 1920 by 1080 screen gives (0.5,
    // 0.25). Nothing is clamped here.
    return std::pair{glm::vec2(screen->x, screen->y) / size, true};
}

void MatchModeHost::SpawnFireworks(glm::vec3, const FireworkSpawnerConfig&) {}

std::uint64_t MatchModeHost::MatchId() const {
    // The number is given out only while a game is started; otherwise the answer is 0, which the
    // counter does not start from.
    return GameStarted() ? match_ : 0;
}

bool MatchModeHost::GameManagerExists() const {
    return GameManager::Instance() != nullptr;
}

void MatchModeHost::TeardownGame(bool gameCompleted, bool winner) {
    if (GameManager* manager = GameManager::Instance()) manager->TeardownGame(gameCompleted, winner);
}

bool MatchModeHost::OnlineGame() const {
    return GameManager::onlineGame;
}

GameRulesDataAsset* MatchModeHost::RulesAsset(const sim::GameRulesData* rules) const {
    // A null `rules` finds nothing, since `SetRulesAsset` refuses null keys.
    const auto found = assets_.find(rules);
    return found != assets_.end() ? found->second.get() : nullptr;
}

std::string MatchModeHost::MindName(const sim::Mind& mind) const {
    kit::AssetRegistry* registry = kit::AssetRegistry::Active();
    // The name comes from the mind's character template, so two minds with the same hero share it.
    // "Bot" stands in when no registry is active or the id is unknown to it.
    const kit::Asset* hero = registry != nullptr ? registry->ById(mind.Fields._CharacterTemplate._id) : nullptr;
    return hero != nullptr ? Capitalised(hero->Name()) : std::string("Bot");
}

std::optional<TeamLook> MatchModeHost::Team(const sim::TeamData* team) const {
    if (team == nullptr) return std::nullopt;
    // The match is exact and case-sensitive: "Teal" takes palette colour 6, and every other team
    // name takes colour 2.
    return TeamLook{team->Name(), PaletteColour(team->Name() == "Teal" ? 6 : 2)};
}

std::string MatchModeHost::AbilityIcon(const sim::AbilityData*) const {
    return {};
}

std::optional<HeroLook> MatchModeHost::Hero(const sim::CharacterData* hero) const {
    if (hero == nullptr) return std::nullopt;
    return HeroLook{Capitalised(hero->Name()), {}};
}

void MatchModeHost::Presentation::Init() {
    asset_.Init();
}

void MatchModeHost::Presentation::OnDestroy() {
    asset_.OnDestroy();
}

void MatchModeHost::Presentation::LeaveGameEarly() {
    asset_.LeaveGameEarly();
}

std::string MatchModeHost::Presentation::FriendlyName() const {
    return asset_.friendlyName;
}

std::string MatchModeHost::Presentation::MenuDescription() const {
    return asset_.MenuDescription();
}

sim::EntityRefMind MatchModeHost::Presentation::PickFocus() const {
    return asset_.PickFocus();
}

glm::vec4 MatchModeHost::Presentation::PlayerColor(sim::EntityRefMind mind) const {
    return asset_.PlayerColor(mind);
}

glm::vec3 MatchModeHost::Presentation::CalculatePanStart() const {
    return asset_.CalculatePanStart();
}

glm::vec3 MatchModeHost::Presentation::GetSpawnPosition() const {
    return asset_.GetSpawnPosition();
}

void MatchModeHost::Presentation::SpawnObjects() {
    asset_.SpawnObjects();
}

} // namespace client
