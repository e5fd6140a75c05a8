/*
 * Turns a world object toward the main camera at creation and again on each late update, then adds
 * the optional half turns. These multiply the local rotation on the right, so they act about the
 * object's own axes.
 */
#include "client/match/views/canvas_face_camera.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

namespace client {

void CanvasFaceCamera::TransformFaceCamera(engine::Object& object) {
    const engine::SceneCamera* camera = engine::SceneCamera::Main(object.GetWorld());
    if (camera == nullptr) return;
    const glm::vec2 viewport(object.GetWorld().ScreenSize());
    const auto screen = camera->WorldToScreen(object.Position(), viewport);
    if (!screen) return;
    const engine::Ray ray = camera->ScreenToWorldRay(glm::vec2(*screen), viewport);
    const glm::vec3 toward = ray.origin - object.Position();
    // A vector of almost no length has no direction, and normalizing it would put NaN into the
    // rotation.
    if (glm::length(toward) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(toward);
    const glm::vec3 up = camera->GetObject().Up();
    // When the view runs along the up vector their cross product vanishes and leaves the roll
    // undefined, so world z stands in.
    object.SetRotation(
        glm::quatLookAtLH(forward, glm::length(glm::cross(forward, up)) > 1e-4f ? up : glm::vec3(0, 0, 1)));
}

void CanvasFaceCamera::UpdateTransform(engine::Object& object) const {
    TransformFaceCamera(object);
    object.local.rotation = object.local.rotation *
                            glm::quat(glm::radians(glm::vec3(InvertX ? 180.0f : 0.0f, InvertY ? 180.0f : 0.0f, 0.0f)));
}

void CanvasFaceCamera::OnCreate() {
    UpdateTransform(GetObject());
}

void CanvasFaceCamera::LateUpdate() {
    UpdateTransform(GetObject());
}

} // namespace client
