#pragma once

#include "platform/engine/scene/component.h"

#include <glm/glm.hpp>

#include <optional>

namespace client {

/// Turns the game camera with the screen: landscape looks along the arena as authored (yaw 90), a portrait screen
/// turns the view a quarter (yaw 0 on desktops, 180 on phones) and widens the lens so that the portrait width shows
/// what the landscape height showed. It sits on the game virtual camera, whose follow offset it turns about the
/// vertical axis; the lens and offset change only when the orientation does, so pinch zoom keeps working.
class SetRotationFromScreenOrientation : public engine::Component {
public:
    /// The yaw (degrees) and lens height for a screen, from the landscape lens height.
    static std::pair<float, float> RotationAndSize(glm::ivec2 screen, bool phone, float landscapeSize);
    [[nodiscard]] float LandscapeOrthographicSize() const { return landscapeOrthographicSize_; }
    /// The lens height a portrait screen of this size needs.
    [[nodiscard]] float PortraitOrthographicSize(glm::ivec2 screen) const;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float landscapeOrthographicSize_ = 10;
    glm::vec3 landscapeOffset_{0.0f};
    std::optional<float> yaw_;
};

} // namespace client
