#pragma once

#include "client/foundation/singleton.h"
#include "client/match/controls/screen_area.h"
#include "platform/engine/input/input.h"

#include <glm/glm.hpp>

#include <vector>

namespace client {

/// A short-lived mark wherever the screen is touched (and where the left mouse button goes down), so a player
/// sees where the game felt the finger. Lives across scenes.
class TouchFeedback : public PersistentSingleton<TouchFeedback> {
public:
    /// Seconds a mark stays.
    static constexpr float MarkSeconds = 0.35f;

    struct Mark {
        /// Under `spawnUnder`, from its centre: a touch at (x, y) on a W x H screen under a w x h rectangle sits at
        /// ((2x / W - 1) w / 2, (2y / H - 1) h / 2, 0).
        glm::vec3 localPosition{0.0f};
        float age = 0; ///< Seconds since it was placed.
    };

    /// The screen rectangle (overlay pixels from the bottom left) that the marks are placed under; an empty one, as
    /// made, stands for the whole screen.
    ScreenArea spawnUnder;

    [[nodiscard]] const std::vector<Mark>& Marks() const { return marks_; }
    /// Where `mark` is drawn, in overlay pixels, on a screen of `screen` pixels.
    [[nodiscard]] glm::vec2 ScreenPosition(const Mark& mark, glm::vec2 screen) const;
    /// Ages the marks by `seconds` and places one for every new touch of `touches`, and at the mouse when
    /// `mouseWentDown`, on a screen of `screen` pixels. Throws std::logic_error "Unhandled touch phase N" for a
    /// phase outside the five known.
    void Place(const std::vector<engine::Touch>& touches, bool mouseWentDown, glm::vec2 mouse, float seconds,
               glm::vec2 screen);

protected:
    void Update() override;

private:
    [[nodiscard]] ScreenArea Parent(glm::vec2 screen) const;
    [[nodiscard]] Mark At(glm::vec2 touch, glm::vec2 screen) const;

    std::vector<Mark> marks_;
};

} // namespace client
