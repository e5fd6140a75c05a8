/*
 * Turns the object towards its target late in each frame, and keeps the last rotation when there
 * is no target or no distance to it.
 */
#include "client/match/cameras/camera_look_at.h"

#include "platform/engine/scene/object.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace client {

void CameraLookAt::LateUpdate() {
    const engine::Object* looked = target.Get();
    if (looked == nullptr) return;
    const glm::vec3 direction = looked->Position() - GetObject().Position();
    if (!(glm::length(direction) > 1e-6f)) return;
    const glm::vec3 forward = glm::normalize(direction);
    // A near-vertical view is parallel to the y axis, so z takes its place as up.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    GetObject().SetRotation(glm::quatLookAtLH(forward, up));
}

} // namespace client
