#include "client/match/cameras/camera_manager.h"

#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/entity_view_updater.h"
#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {

bool CameraManager::AnyPlayersAlive() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return false;
    auto heroes = frame->GetAllCharacters();
    while (heroes.Next())
        if (LocalPlayerQueries::HasHealth(heroes.Current)) return true;
    return false;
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
    sim::Frame* frame = sim::Frame::Current;
    EntityViewUpdater* updater = EntityViewUpdater::Instance();
    glm::vec3 centre{0.0f};
    glm::vec3 look{0.0f};
    int count = 0;
    float spread = 0;
    auto heroes = frame->GetAllCharacters();
    std::vector<glm::vec3> positions;
    while (heroes.Next()) {
        if (!LocalPlayerQueries::HasHealth(heroes.Current) || updater == nullptr) continue;
        engine::Object* view = updater->GetViewObject(heroes.Current->_entity._ref);
        if (view == nullptr) continue;
        positions.push_back(view->Position());
        centre += view->Position();
        look += view->Forward();
        ++count;
    }
    if (count == 0) return;
    centre /= static_cast<float>(count);
    for (const glm::vec3& p : positions) spread = std::max(spread, glm::length(p - centre));
    const float fov = std::isfinite(finalFovInDegrees) && finalFovInDegrees > 1 ? finalFovInDegrees : 60.0f;
    const float zoom = std::max(minimumDistanceFromPlayer, (spread + 1.5f) / std::tan(glm::radians(fov) / 2));
    StartSweep(centre + playerHeightOffset, glm::length(look) > 0 ? look : glm::vec3(0, 0, 1),
               {0, zoom * heightIncreaseOverDistance * 0.3f + heightOffset, zoom}, zoomTimeInSeconds, fov);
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
