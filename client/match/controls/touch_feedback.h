#pragma once

#include "client/foundation/singleton.h"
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
        glm::vec2 position{0.0f}; ///< Overlay pixels from the bottom left.
        float age = 0;            ///< Seconds since it was placed.
    };

    [[nodiscard]] const std::vector<Mark>& Marks() const { return marks_; }
    /// Ages the marks by `seconds` and places one for every new touch of `touches`, and at the mouse when
    /// `mouseWentDown`. Throws std::logic_error "Unhandled touch phase N" for a phase outside the five known.
    void Place(const std::vector<engine::Touch>& touches, bool mouseWentDown, glm::vec2 mouse, float seconds);

protected:
    void Update() override;

private:
    std::vector<Mark> marks_;
};

} // namespace client
