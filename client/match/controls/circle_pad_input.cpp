#include "client/match/controls/circle_pad_input.h"

#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

namespace client {
namespace {

glm::vec2 Unit(glm::vec2 v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : glm::vec2(0.0f);
}

} // namespace

glm::vec2 CirclePadInput::WorldCoordinates(engine::World& world, glm::vec2 screen) {
    engine::SceneCamera* camera = engine::SceneCamera::Main(world);
    if (camera == nullptr) return screen;
    const engine::Object& eye = camera->GetObject();
    glm::vec2 up = OnGroundPlane(eye.Up());
    if (glm::length(up) < 1e-6f) up = OnGroundPlane(eye.Forward());
    // The renderer looks along the object's forward axis with its up axis, so the screen's right is
    // forward x up: the object's own x axis points to the left of the picture.
    const glm::vec2 right = OnGroundPlane(glm::cross(eye.Forward(), eye.Up()));
    return Unit(up) * screen.y + Unit(right) * screen.x;
}

} // namespace client
