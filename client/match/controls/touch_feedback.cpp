/*
 * Keeps a list of ageing marks, fed by Update with the frame's touches, mouse and clock. At stores
 * a position relative to the centre of the parent rectangle and ScreenPosition adds that centre
 * back; both ask Parent for it, so existing marks move along with `spawnUnder`.
 */
#include "client/match/controls/touch_feedback.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace client {

ScreenArea TouchFeedback::Parent(glm::vec2 screen) const {
    const glm::vec2 size = spawnUnder.Size();
    return size.x > 0 && size.y > 0 ? spawnUnder : ScreenArea{{0, 0}, screen};
}

TouchFeedback::Mark TouchFeedback::At(glm::vec2 touch, glm::vec2 screen) const {
    const glm::vec2 parent = Parent(screen).Size();
    // At least one pixel per axis, so a screen of size zero does not divide by zero.
    const glm::vec2 pixels = glm::max(screen, glm::vec2(1));
    // With the whole 400 x 200 screen as parent, a touch at (300, 100) gives (0.5, 0) times (200,
    // 100), so (100, 0) from the centre.
    const glm::vec2 local = (2.0f * touch / pixels - 1.0f) * parent / 2.0f;
    return {glm::vec3(local, 0), 0};
}

glm::vec2 TouchFeedback::ScreenPosition(const Mark& mark, glm::vec2 screen) const {
    return Parent(screen).Centre() + glm::vec2(mark.localPosition);
}

void TouchFeedback::Place(const std::vector<engine::Touch>& touches, bool mouseWentDown, glm::vec2 mouse, float seconds,
                          glm::vec2 screen) {
    // A NaN added to an age would stay there and fail the comparison below for good, so that mark
    // would never be removed.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (Mark& mark : marks_) mark.age += seconds;
    // Old marks go before new ones are added, so a new mark starts at age 0 whatever the length of
    // this frame.
    std::erase_if(marks_, [](const Mark& mark) { return mark.age >= MarkSeconds; });
    for (const engine::Touch& touch : touches) {
        switch (touch.phase) {
        case engine::TouchPhase::Began:
            marks_.push_back(At(touch.position, screen));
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
    if (mouseWentDown) marks_.push_back(At(mouse, screen));
}

void TouchFeedback::Update() {
    const engine::Input& input = GetWorld().GetInput();
    Place(input.Touches(), input.GetMouseButtonDown(engine::MouseButton::Left), input.MousePosition(),
          GetWorld().Clock().deltaTime, GetWorld().ScreenSize());
}

} // namespace client
