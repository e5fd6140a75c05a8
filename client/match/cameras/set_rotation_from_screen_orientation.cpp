#include "client/match/cameras/set_rotation_from_screen_orientation.h"

#include "platform/engine/graphics/virtual_camera.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>

namespace client {

std::pair<float, float> SetRotationFromScreenOrientation::RotationAndSize(glm::ivec2 screen, bool phone,
                                                                          float landscapeSize) {
    if (screen.x <= 0 || screen.y <= 0) return {90.0f, landscapeSize};
    const bool portrait = screen.y > screen.x;
    if (!portrait) return {90.0f, landscapeSize};
    const float size = landscapeSize * static_cast<float>(screen.y) / static_cast<float>(screen.x);
    return {phone ? 180.0f : 0.0f, size};
}

float SetRotationFromScreenOrientation::PortraitOrthographicSize(glm::ivec2 screen) const {
    return screen.x > 0 ? landscapeOrthographicSize_ * static_cast<float>(screen.y) / static_cast<float>(screen.x)
                        : landscapeOrthographicSize_;
}

void SetRotationFromScreenOrientation::Start() {
    if (const auto* camera = GetObject().GetComponent<engine::VirtualCamera>()) {
        landscapeOrthographicSize_ = camera->orthographicHeight;
        landscapeOffset_ = camera->followOffset;
    }
}

void SetRotationFromScreenOrientation::LateUpdate() {
    auto* camera = GetObject().GetComponent<engine::VirtualCamera>();
    if (camera == nullptr) return;
    const auto [yaw, size] = RotationAndSize(GetWorld().ScreenSize(), GetWorld().IsPhone(), landscapeOrthographicSize_);
    if (yaw_ && *yaw_ == yaw) return;
    yaw_ = yaw;
    // The authored offset is the landscape one (yaw 90); other yaws turn it about the vertical axis.
    const glm::quat turn = glm::angleAxis(glm::radians(yaw - 90.0f), glm::vec3(0, 1, 0));
    camera->followOffset = turn * landscapeOffset_;
    camera->orthographicHeight = size;
}

} // namespace client
