#include "client/match/controls/touch_feedback.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace client {

void TouchFeedback::Place(const std::vector<engine::Touch>& touches, bool mouseWentDown, glm::vec2 mouse,
                          float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (Mark& mark : marks_) mark.age += seconds;
    std::erase_if(marks_, [](const Mark& mark) { return mark.age >= MarkSeconds; });
    for (const engine::Touch& touch : touches) {
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            marks_.push_back({touch.position, 0});
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Cancelled:
            break;
        default:
            throw std::logic_error("Unhandled touch phase " + std::to_string(static_cast<int>(touch.phase)));
        }
    }
    if (mouseWentDown) marks_.push_back({mouse, 0});
}

void TouchFeedback::Update() {
    const engine::Input& input = GetWorld().GetInput();
    Place(input.Touches(), input.GetMouseButtonDown(engine::MouseButton::Left), input.MousePosition(),
          GetWorld().Clock().deltaTime);
}

} // namespace client
