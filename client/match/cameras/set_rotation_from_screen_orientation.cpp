/*
 * Turns a camera's follow offset and sets its orthographic height to suit the way the screen is
 * held. Start records the authored height and offset as the landscape baseline, so it has to run
 * before the first LateUpdate. LateUpdate then picks a yaw and a size from the phone's orientation
 * or the window's shape and applies them when the yaw changes.
 */
#include "client/match/cameras/set_rotation_from_screen_orientation.h"

#include "client/match/cameras/transposer.h"
#include "platform/engine/scene_drawing/virtual_camera.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

namespace client {
namespace {

// Scales by height over width, so the long side of the screen spans the same length as in
// landscape: 10 on a 1080 by 1920 screen becomes about 17.8. A screen without area returns the
// landscape size, which also avoids dividing by zero.
float PortraitSize(glm::ivec2 screen, float landscapeSize) {
    if (screen.x <= 0 || screen.y <= 0) return landscapeSize;
    return landscapeSize * static_cast<float>(screen.y) / static_cast<float>(screen.x);
}

} // namespace

std::pair<float, float> SetRotationFromScreenOrientation::MobileRotationAndSize(ScreenOrientation orientation,
                                                                                glm::ivec2 screen,
                                                                                float landscapeSize) {
    switch (orientation) {
    case ScreenOrientation::Portrait:
        return {180.0f, PortraitSize(screen, landscapeSize)};
    case ScreenOrientation::PortraitUpsideDown:
        return {0.0f, PortraitSize(screen, landscapeSize)};
    case ScreenOrientation::LandscapeLeft:
        return {270.0f, landscapeSize};
    // Any other orientation, Unknown among them, gets the authored landscape view.
    default:
        return {90.0f, landscapeSize};
    }
}

std::pair<float, float> SetRotationFromScreenOrientation::DesktopRotationAndSize(glm::ivec2 screen,
                                                                                 float landscapeSize) {
    // Only a window wider than it is high counts as landscape, so a square one takes yaw 0, with
    // its size unchanged because the ratio is 1.
    if (screen.x <= 0 || screen.y <= 0 || screen.x > screen.y) return {90.0f, landscapeSize};
    return {0.0f, PortraitSize(screen, landscapeSize)};
}

float SetRotationFromScreenOrientation::PortraitOrthographicSize(glm::ivec2 screen) const {
    return PortraitSize(screen, landscapeOrthographicSize_);
}

void SetRotationFromScreenOrientation::Start() {
    if (const auto* camera = GetObject().GetComponent<engine::VirtualCamera>())
        landscapeOrthographicSize_ = camera->orthographicHeight;
    if (const auto* follow = GetObject().GetComponent<Transposer>()) landscapeOffset_ = follow->followOffset;
}

void SetRotationFromScreenOrientation::SetRotation(float yaw) {
    auto* follow = GetObject().GetComponent<Transposer>();
    if (follow == nullptr) return;
    // The authored offset is the landscape one (yaw 90); other yaws turn it about the vertical axis.
    const glm::quat turn = glm::angleAxis(glm::radians(yaw - 90.0f), glm::vec3(0, 1, 0));
    // Always turns the saved offset, never the current one, so repeated changes do not add up. For
    // yaw 0 the turn is -90 degrees, taking (-8, 12, 0) to (0, 12, -8).
    follow->followOffset = turn * landscapeOffset_;
    follow->Apply();
}

void SetRotationFromScreenOrientation::LateUpdate() {
    auto* camera = GetObject().GetComponent<engine::VirtualCamera>();
    if (camera == nullptr) return;
    const glm::ivec2 screen = GetWorld().ScreenSize();
    // On a phone without an `orientationSource` the orientation is Unknown, which ends in the
    // landscape case.
    const auto [yaw, size] =
        GetWorld().IsPhone()
            ? MobileRotationAndSize(orientationSource ? orientationSource() : ScreenOrientation::Unknown, screen,
                                    landscapeOrthographicSize_)
            : DesktopRotationAndSize(screen, landscapeOrthographicSize_);
    // `yaw_` starts empty, so the first update always applies. Exact comparison works because the
    // yaws are fixed constants, not computed values.
    if (yaw_ && *yaw_ == yaw) return;
    yaw_ = yaw;
    SetRotation(yaw);
    camera->orthographicHeight = size;
}

} // namespace client
