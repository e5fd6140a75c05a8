/*
 * Small per-frame camera components, and a switch for objects shown after the game. Each looks its
 * handles up again when it runs, so a target that is gone is skipped.
 */
#include "client/match/cameras/camera_helpers.h"

#include "platform/engine/graphics/scene_camera.h"
#include "platform/engine/scene/object.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace client {

void CameraCopy::OnBeforeDraw() {
    const engine::SceneCamera* source = sourceCamera.Get();
    engine::SceneCamera* destination = dstCamera.Get();
    if (source == nullptr || destination == nullptr) return;
    destination->projection = source->projection;
    destination->orthographicHeight = source->orthographicHeight;
    destination->fovY = source->fovY;
    destination->nearPlane = source->nearPlane;
    destination->farPlane = source->farPlane;
}

void CameraLookAt::LateUpdate() {
    const engine::Object* looked = target.Get();
    if (looked == nullptr) return;
    const glm::vec3 direction = looked->Position() - GetObject().Position();
    // Two objects at the same place give no direction, and normalizing it would yield NaN; the old
    // rotation stays.
    if (!(glm::length(direction) > 1e-6f)) return;
    const glm::vec3 forward = glm::normalize(direction);
    // Looking almost straight up or down would line up with the usual up vector and leave the roll
    // undefined, so z serves instead.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    GetObject().SetRotation(glm::quatLookAtLH(forward, up));
}

void PostGameCamera::Show() {
    for (const engine::Handle<engine::Object>& shown : enablePostGame)
        if (engine::Object* object = shown.Get()) object->SetActive(true);
}

} // namespace client
