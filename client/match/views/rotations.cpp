/*
 * Turns objects through small components that work independently of one another. Rotate and
 * SpinObject advance by speed times the frame's delta time, the first in world space and the
 * second on the local rotation. StaticRotation and ForceGlobalRotation impose a world rotation,
 * one before every draw and the other once at the start. The two mouse components compute a new
 * world rotation each update from the main camera, and leave the object as it is when there is
 * none.
 */
#include "client/match/views/rotations.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene/transform.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

#include <cmath>

namespace client {

void Rotate::Update() {
    engine::Object& object = GetObject();
    glm::vec3 angles = engine::EulerDegreesOf(object.Rotation());
    // At 90 degrees a second, a frame of 0.02 seconds adds 1.8 degrees.
    angles.y += rotationSpeed * GetWorld().Clock().deltaTime;
    object.SetRotation(engine::RotationFromEulerDegrees(angles));
}

glm::vec3 SpinObject::Direction() const {
    return {xRotate ? 1.0f : 0.0f, yRotate ? 1.0f : 0.0f, zRotate ? 1.0f : 0.0f};
}

void SpinObject::Start() {
    if (!randomStart) return;
    engine::Random& random = GetWorld().GetRandom();
    glm::quat& rotation = GetObject().local.rotation;
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const bool enabled[] = {xRotate, yRotate, zRotate};
    // Multiplying on the right turns about the object's own axes as the earlier turns left them,
    // so the order x, y, z is part of the result.
    for (int i = 0; i < 3; ++i)
        if (enabled[i]) rotation = rotation * glm::angleAxis(glm::radians(random.Range(0.0f, 360.0f)), axes[i]);
}

void SpinObject::Update() {
    const glm::vec3 direction = Direction();
    const float degrees = speed * GetWorld().Clock().deltaTime;
    // Normalising a zero direction would give NaN, and because each update builds on the last
    // rotation, one bad value would stay in it for good. The same holds for a speed that is not
    // finite.
    if (glm::length(direction) == 0 || !std::isfinite(degrees)) return;
    glm::quat& rotation = GetObject().local.rotation;
    // Normalising makes the speed independent of how many axes are enabled: x and y together give
    // (0.707, 0.707, 0), still turned by the same number of degrees.
    rotation = rotation * glm::angleAxis(glm::radians(degrees), glm::normalize(direction));
}

void StaticRotation::OnCreate() {
    rotation_ = GetObject().Rotation();
}

void StaticRotation::OnBeforeDraw() {
    GetObject().SetRotation(rotation_);
}

void ForceGlobalRotation::Start() {
    GetObject().SetRotation(engine::RotationFromEulerDegrees(rotation));
}

glm::vec3 RotateToMouse::AnglesToward(glm::vec3 screen, glm::vec3 mouse) {
    // Update passes a mouse depth of 0, so the second argument is the object's own depth. A point
    // 10 pixels to the right of the mouse at depth 10 gives 45 degrees.
    const float angle = std::atan2(screen.x - mouse.x, screen.z - mouse.z);
    return {90, 90, angle * 57.29578f};
}

void RotateToMouse::Update() {
    const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (camera == nullptr) return;
    const auto screen = camera->WorldToScreen(GetObject().Position(), glm::vec2(GetWorld().ScreenSize()));
    // Without a projected point the object keeps its present rotation.
    if (!screen) return;
    const glm::vec3 angles = AnglesToward(*screen, glm::vec3(GetWorld().GetInput().MousePosition(), 0));
    GetObject().SetRotation(engine::RotationFromEulerDegrees(angles));
}

void LookAtMouse::Update() {
    const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    if (camera == nullptr) return;
    // The mouse is measured from the bottom-left corner, the camera's pixels from the top-left.
    const glm::vec2 screen = GetWorld().ScreenSize();
    const glm::vec2 mouse = GetWorld().GetInput().MousePosition();
    const engine::Ray ray = camera->ScreenToWorldRay({mouse.x, screen.y - mouse.y}, screen);
    const glm::vec3 position = GetObject().Position();
    // An object 20 metres from the camera gives 10, the distance to follow along the mouse's ray.
    const float halfway = glm::length(position - camera->GetObject().Position()) / 2;
    const glm::vec3 direction = ray.origin + ray.direction * halfway - position;
    // The point practically coincides with the object, so there is no direction to normalise.
    if (glm::length(direction) < 1e-6f) return;
    const glm::vec3 forward = glm::normalize(direction);
    // A forward that is almost vertical runs parallel to the usual up vector, and the two would no
    // longer define a sideways axis; the z axis takes over as up.
    const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    GetObject().SetRotation(glm::quatLookAtLH(forward, up));
}

void RegisterRotations() {
    static const bool registered = [] {
        engine::ComponentTypes::Register<Rotate>();
        engine::ComponentTypes::Register<SpinObject>();
        engine::ComponentTypes::Register<StaticRotation>();
        engine::ComponentTypes::Register<ForceGlobalRotation>();
        engine::ComponentTypes::Register<RotateToMouse>();
        engine::ComponentTypes::Register<LookAtMouse>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
