#pragma once

#include "platform/engine/scene/component.h"

#include <glm/glm.hpp>

#include <functional>
#include <optional>
#include <utility>

namespace client {

/// How the device is held, as its sensor reports it.
enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

/// Turns the game camera with the screen. On a phone it follows how the device is held: portrait turns the view a
/// half turn from the authored landscape look (yaw 180), upside down yaw 0, landscape left yaw 270 and landscape right
/// the authored yaw 90; portrait widens the lens so that the screen's width shows what the landscape height showed.
/// On a desktop a window wider than high keeps yaw 90, a taller one turns to yaw 0 and widens the lens. It sits on
/// the game virtual camera, whose follow offset it turns about the vertical axis; the lens and offset change only
/// when the yaw does, so pinch zoom keeps working.
class SetRotationFromScreenOrientation : public engine::Component {
public:
    /// The device's orientation, given by the platform; without one a phone counts as held landscape right.
    static inline std::function<ScreenOrientation()> orientationSource;

    /// The yaw (degrees) and lens height of a phone held so, from the landscape lens height.
    static std::pair<float, float> MobileRotationAndSize(ScreenOrientation orientation, glm::ivec2 screen,
                                                         float landscapeSize);
    /// The yaw (degrees) and lens height of a desktop window of this size, from the landscape lens height.
    static std::pair<float, float> DesktopRotationAndSize(glm::ivec2 screen, float landscapeSize);
    /// The lens height a portrait screen of this size needs.
    [[nodiscard]] float PortraitOrthographicSize(glm::ivec2 screen) const;
    /// Turns the camera to `yaw` degrees about the vertical axis (90 is the authored look).
    void SetRotation(float yaw);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float landscapeOrthographicSize_ = 10;
    glm::vec3 landscapeOffset_{0.0f};
    std::optional<float> yaw_;
};

} // namespace client
