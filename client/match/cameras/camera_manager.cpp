/*
 * Moves the match view between its normal orthographic game camera and perspective sweeps. Start
 * remembers the game camera's authored lens and offset, BeginSweep switches to perspective and
 * adds a CameraSweep to the mixer's object, and ResetCamera removes the sweeps and puts the
 * remembered values back. Child 0 of the mixer is the game camera and child 1 the sweep camera, so
 * their order in the mixer matters.
 */
#include "client/match/cameras/camera_manager.h"

#include "client/match/cameras/camera_sweep.h"
#include "client/match/cameras/rotational_mixing_camera.h"
#include "client/match/cameras/transposer.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

engine::VirtualCamera* CameraManager::GameCamera() const {
    RotationalMixingCamera* mixer = cameraMixer.Get();
    if (mixer == nullptr || mixer->ChildCameras().empty()) return nullptr;
    return mixer->ChildCameras()[0].Get();
}

bool CameraManager::AnyPlayersAlive() {
    return CameraSweep::AnyPlayersAlive();
}

// Has to run before the first switch to perspective, which overwrites the offset and the field of
// view saved here.
void CameraManager::Start() {
    if (engine::VirtualCamera* game = GameCamera()) {
        orthographicSize_ = game->orthographicHeight;
        if (const Transposer* follow = game->GetObject().GetComponent<Transposer>())
            followOffset_ = follow->followOffset;
        gameFov_ = game->fovY;
    }
    // Play looks through the game camera alone.
    if (RotationalMixingCamera* mixer = cameraMixer.Get()) {
        mixer->SetWeight(0, 1);
        mixer->SetWeight(1, 0);
    }
}

void CameraManager::SwitchToPerspectiveCamera() {
    engine::SceneCamera* camera = cameraComponent.Get();
    if (camera == nullptr) return;
    camera->projection = engine::Projection::Perspective;
    if (engine::VirtualCamera* game = GameCamera()) {
        if (auto* follow = game->GetObject().GetComponent<Transposer>()) {
            // Moves the camera back along its own line of sight, so the view direction stays the
            // same while the distance grows.
            follow->followOffset = -camera->GetObject().Forward() * distanceOffsetToSwitchFromOrthographicToPerspective;
            follow->Apply();
        }
        // A very narrow lens has nearly parallel rays, so the change from orthographic hardly
        // shows. At a distance of 100, for example, 3 degrees covers a height of about 5.2.
        game->fovY = 3;
        game->Snap();
    }
}

// Gives null without a mixer, and then nothing has been changed. The callers start the actual
// movement on the sweep returned.
CameraSweep* CameraManager::BeginSweep(float finalFovInDegrees) {
    RotationalMixingCamera* mixer = cameraMixer.Get();
    if (mixer == nullptr) return nullptr;
    SwitchToPerspectiveCamera();
    auto& sweep = mixer->GetObject().AddComponent<CameraSweep>();
    if (engine::VirtualCamera* final = sweep.GetFinalCamera()) {
        // The sweep ends in the asked lens; a lens no camera can have keeps the authored one.
        if (std::isfinite(finalFovInDegrees) && finalFovInDegrees > 1)
            final->fovY = std::min(finalFovInDegrees, 120.0f);
        final->GetObject().SetActive(true);
    }
    return &sweep;
}

void CameraManager::SweepToLookAt(engine::Object& target, const std::vector<glm::vec3>& offsetsFromCentered,
                                  float zoomTimeInSeconds, float finalFovInDegrees) {
    if (CameraSweep* sweep = BeginSweep(finalFovInDegrees))
        sweep->SweepToLookAt(target, offsetsFromCentered, zoomTimeInSeconds, playerHeightOffset);
}

void CameraManager::SweepToLookAt(engine::Object& target, float distance, float zoomTimeInSeconds,
                                  float finalFovInDegrees, float heightIncreaseOverDistance, float heightOffset) {
    if (CameraSweep* sweep = BeginSweep(finalFovInDegrees))
        sweep->SweepToLook(target.Position(), -target.Forward(), distance, heightIncreaseOverDistance, heightOffset,
                           zoomTimeInSeconds);
}

void CameraManager::SweepToLookAtLivingPlayers(float minimumDistanceFromPlayer, float heightIncreaseOverDistance,
                                               float heightOffset, float zoomTimeInSeconds, float finalFovInDegrees) {
    // Checked before BeginSweep, so that with nobody alive the camera stays in its present
    // projection.
    if (!AnyPlayersAlive()) return;
    if (CameraSweep* sweep = BeginSweep(finalFovInDegrees))
        sweep->SweepToLookAtLivingPlayers(minimumDistanceFromPlayer, heightIncreaseOverDistance, heightOffset,
                                          zoomTimeInSeconds, cameraSpaceEdgeBuffer, playerHeightOffset);
}

// Undoes what BeginSweep and SwitchToPerspectiveCamera changed. Sweeps are removed first, as
// several may have been added by repeated calls.
void CameraManager::ResetCamera() {
    RotationalMixingCamera* mixer = cameraMixer.Get();
    if (mixer != nullptr)
        for (CameraSweep* sweep : mixer->GetObject().GetComponents<CameraSweep>()) sweep->Destroy();
    if (engine::SceneCamera* camera = cameraComponent.Get()) camera->projection = engine::Projection::Orthographic;
    if (engine::VirtualCamera* game = GameCamera()) {
        game->orthographicHeight = orthographicSize_;
        if (auto* follow = game->GetObject().GetComponent<Transposer>()) {
            follow->followOffset = followOffset_;
            // The offset is applied before Snap, so that the camera jumps to its restored place.
            follow->Apply();
        }
        game->fovY = gameFov_;
        game->Snap();
    }
    if (mixer == nullptr) return;
    mixer->SetWeight(0, 1);
    mixer->SetWeight(1, 0);
    // There may be no second child; if there is one, it goes back to inactive until the next sweep
    // activates its final camera.
    if (mixer->ChildCameras().size() > 1)
        if (engine::VirtualCamera* sweepCamera = mixer->ChildCameras()[1].Get())
            sweepCamera->GetObject().SetActive(false);
}

} // namespace client
