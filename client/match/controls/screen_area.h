#pragma once

#include <glm/glm.hpp>

namespace client {

/// A rectangle of the touch overlay in pixels from the bottom-left corner, as touches are.
struct ScreenArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    /// Minimum inclusive, maximum exclusive, on both axes.
    [[nodiscard]] bool Contains(glm::vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }
    [[nodiscard]] glm::vec2 Size() const { return max - min; }
    [[nodiscard]] glm::vec2 Centre() const { return (min + max) * 0.5f; }
    static ScreenArea Around(glm::vec2 centre, glm::vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }
};

} // namespace client
