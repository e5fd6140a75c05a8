#pragma once

#include <glm/glm.hpp>

#include <algorithm>
#include <optional>

namespace client {

/// A round pad that a finger pulls: its centre, its knob and, while held, how far and where it is pulled.
class CirclePad {
public:
    struct HeldState {
        float pullMagnitude_UnclampedScreenCoordinates = 0; ///< Pixels from the centre to the finger.
        float pullMagnitude_Normalized = 0;                 ///< That over the maximum pull, at most 1.
        glm::vec2 pullDirection{0.0f};                      ///< Unit vector; zero on the centre.
        glm::vec2 absoluteTouchPosition{0.0f};
    };

    float size = 200; ///< Diameter in pixels.
    glm::vec2 centre{0.0f};
    glm::vec2 padHeldPart{0.0f}; ///< The knob's centre, which follows the finger.
    std::optional<HeldState> pulledState;
    bool visible = false;

    /// The pad's width and height on the screen, in pixels.
    [[nodiscard]] glm::vec2 worldSize() const { return glm::vec2(size); }
    /// Half the pad's largest side: a pull this long or longer is a full pull.
    [[nodiscard]] float maxPullDistance() const { return 0.5f * std::max(worldSize().x, worldSize().y); }
    static HeldState CreateState(glm::vec2 centre, glm::vec2 touch, float maximum);
    /// Moves the pad; a held pad recomputes its pull from the stored finger (the knob stays).
    void SetCenter(glm::vec2 position);
    /// Pulls toward the finger; the knob follows, at most the maximum pull from the centre.
    void Pull(glm::vec2 touch);
    void Release();
};

} // namespace client
