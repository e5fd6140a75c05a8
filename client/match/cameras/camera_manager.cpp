#include "client/match/cameras/camera_manager.h"

#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace client {

bool CameraManager::AnyPlayersAlive() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return false;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next())
        if (LocalPlayerQueries::HasHealth(heroes.Current)) return true;
    return false;
}

namespace {

/// The positions, or the facings, of the views of the living heroes of the current frame.
template <class Of>
std::vector<glm::vec3> LivingViews(Of of) {
    std::vector<glm::vec3> found;
    sim::Frame* frame = sim::Frame::Current;
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    if (frame == nullptr || updater == nullptr) return found;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next()) {
        if (!LocalPlayerQueries::HasHealth(heroes.Current)) continue;
        if (engine::Object* view = updater->GetViewObject(heroes.Current->_entity._ref)) found.push_back(of(*view));
    }
    return found;
}

std::optional<glm::vec3> Mean(const std::vector<glm::vec3>& values) {
    if (values.empty()) return std::nullopt;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& value : values) sum += value;
    return sum / static_cast<float>(values.size());
}

glm::vec3 Seen(const glm::mat4& view, glm::vec3 point) {
    return glm::vec3(view * glm::vec4(point, 1.0f));
}

} // namespace

std::vector<glm::vec3> CameraManager::LivingViewPositions() {
    return LivingViews([](const engine::Object& view) { return view.Position(); });
}

std::optional<glm::vec3> CameraManager::AverageLivingPlayerPosition() {
    return Mean(LivingViewPositions());
}

std::optional<glm::vec3> CameraManager::AverageLivingPlayerLookDirection() {
    return Mean(LivingViews([](const engine::Object& view) { return view.Forward(); }));
}

float CameraManager::AmountToZoomToFrameAllPlayers(const glm::mat4& view, const std::vector<glm::vec3>& heroes,
                                                   glm::vec2 buffer, float fovRadians, float aspect) {
    float zoom = -std::numeric_limits<float>::infinity();
    const float h = std::tan(fovRadians / 2);
    if (!(h > 0) || !(aspect > 0) || !std::isfinite(h)) return zoom;
    for (const glm::vec3& hero : heroes) {
        const glm::vec3 p = Seen(view, hero);
        zoom = std::max({zoom, (buffer.x + std::abs(p.x)) / aspect / h - p.z, (buffer.y + std::abs(p.y)) / h - p.z});
    }
    return zoom;
}

float CameraManager::AmountToZoomToPutAllPlayersInFrontOfCamera(const glm::mat4& view,
                                                                const std::vector<glm::vec3>& heroes) {
    float nearest = std::numeric_limits<float>::infinity();
    for (const glm::vec3& hero : heroes) nearest = std::min(nearest, Seen(view, hero).z);
    return -nearest;
}

float CameraManager::FarthestDistanceFromCamera(const glm::mat4& view, const std::vector<glm::vec3>& heroes) {
    float farthest = 0;
    for (const glm::vec3& hero : heroes) farthest = std::max(farthest, Seen(view, hero).z);
    return farthest;
}

void CameraManager::Start() {
    if (engine::VirtualCamera* game = gameCamera.Get()) {
        orthographicSize_ = game->orthographicHeight;
        followOffset_ = game->followOffset;
        gameFov_ = game->fovY;
    }
    ApplyWeights();
}

void CameraManager::ApplyWeights() {
    RotationalMixingCamera* mixer = mixingCamera.Get();
    if (mixer == nullptr) return;
    const float t = SweepWeight();
    const float eased = t * t * (3 - 2 * t);
    mixer->SetWeight(0, 1 - eased);
    mixer->SetWeight(1, eased);
}

float CameraManager::SweepWeight() const {
    if (!sweeping_) return 0;
    if (!(zoomTimeInSeconds_ > 0)) return 1;
    return std::clamp(zoomTimeElapsed_ / zoomTimeInSeconds_, 0.0f, 1.0f);
}

void CameraManager::Update() {
    if (!sweeping_) return;
    zoomTimeElapsed_ = std::min(zoomTimeInSeconds_, zoomTimeElapsed_ + GetWorld().Clock().deltaTime);
    ApplyWeights();
}

void CameraManager::StartSweep(glm::vec3 focus, glm::vec3 forward, glm::vec3 offset, float zoomTime, float fov) {
    engine::VirtualCamera* sweep = sweepCamera.Get();
    engine::SceneCamera* camera = cameraComponent.Get();
    if (sweep == nullptr || camera == nullptr) return;
    if (!focus_.Get()) focus_ = &GetWorld().CreateObject("Camera focus point");
    engine::Object& point = *focus_.Get();
    point.SetPosition(focus);
    glm::vec3 flat{forward.x, 0, forward.z};
    if (glm::length(flat) < 1e-4f) flat = {0, 0, 1};
    flat = glm::normalize(flat);
    point.SetRotation(glm::quatLookAt(-flat, glm::vec3(0, 1, 0)));
    sweep->follow = &point;
    sweep->lookAt = &point;
    sweep->followOffset = point.Rotation() * glm::vec3(offset.x, offset.y, -offset.z);
    sweep->fovY = std::isfinite(fov) && fov > 1 ? std::min(fov, 120.0f) : 40.0f;
    sweep->GetObject().SetActive(true);
    if (engine::VirtualCamera* game = gameCamera.Get(); game != nullptr && mixingCamera.Get() != nullptr) {
        // The game camera is orthographic: the sweep swings out of the perspective lens that frames the same
        // height at its distance.
        const float distance = glm::length(game->followOffset);
        if (distance > 1e-3f) game->fovY = glm::degrees(2 * std::atan(game->orthographicHeight / (2 * distance)));
    } else {
        sweep->priority = 100;
    }
    camera->projection = engine::Projection::Perspective;
    zoomTimeInSeconds_ = std::isfinite(zoomTime) ? std::max(zoomTime, 0.0f) : 0.0f;
    zoomTimeElapsed_ = 0;
    sweeping_ = true;
    ApplyWeights();
    if (mixingCamera.Get() != nullptr) return;
    if (auto* driver = camera->GetObject().GetComponent<engine::CameraDriver>()) driver->blendTime = zoomTimeInSeconds_;
}

void CameraManager::SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                               float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) {
    if (!AnyPlayersAlive()) return;
    const std::vector<glm::vec3> heroes = LivingViewPositions();
    const glm::vec3 focus = AverageLivingPlayerPosition().value_or(glm::vec3(0.0f)) + playerHeightOffset;
    const glm::vec3 look = AverageLivingPlayerLookDirection().value_or(glm::vec3(0, 0, 1));
    // The view of a camera standing at the focus point and looking against the heroes' mean facing.
    const glm::vec3 against = glm::length(look) > 1e-6f ? -glm::normalize(look) : glm::vec3(0, 0, -1);
    const glm::vec3 up = std::abs(against.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 view =
        glm::inverse(glm::translate(glm::mat4(1.0f), focus) * glm::mat4_cast(glm::quatLookAtLH(against, up)));
    // The lens the sweep ends in (the one the sweep applies).
    const float degrees =
        std::isfinite(finalFovInDegrees) && finalFovInDegrees > 1 ? std::min(finalFovInDegrees, 120.0f) : 40.0f;
    const float fov = degrees * 0.017453292f;
    const glm::vec2 screen(GetWorld().ScreenSize());
    const float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    const float zoom = std::max(AmountToZoomToFrameAllPlayers(view, heroes, cameraSpaceEdgeBuffer, fov, aspect),
                                AmountToZoomToPutAllPlayersInFrontOfCamera(view, heroes) + minimumDistanceFromPlayer);
    const float far = FarthestDistanceFromCamera(view, heroes);
    if (!std::isfinite(zoom) || !std::isfinite(far)) return;
    StartSweep(focus, look, {0, (zoom + far) * heightIncreaseOverDistance + heightOffset, zoom}, zoomTimeInSeconds,
               finalFovInDegrees);
}

void CameraManager::SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds,
                                  float finalFovInDegrees, float heightIncreaseOverDistance, float heightOffset) {
    StartSweep(target.Position(), target.Forward(), {0, distance * heightIncreaseOverDistance + heightOffset, distance},
               zoomTimeInSeconds, finalFovInDegrees);
}

void CameraManager::ResetCamera() {
    sweeping_ = false;
    if (engine::VirtualCamera* sweep = sweepCamera.Get()) sweep->GetObject().SetActive(false);
    if (engine::SceneCamera* camera = cameraComponent.Get()) camera->projection = engine::Projection::Orthographic;
    if (engine::VirtualCamera* game = gameCamera.Get()) {
        game->orthographicHeight = orthographicSize_;
        game->followOffset = followOffset_;
        game->fovY = gameFov_;
    }
    ApplyWeights();
    if (focus_.Get() != nullptr) GetWorld().Destroy(*focus_.Get());
    focus_ = nullptr;
}

} // namespace client
