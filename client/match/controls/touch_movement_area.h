#pragma once

#include "client/match/controls/circle_pad.h"
#include "client/match/controls/input_state.h"
#include "client/match/controls/screen_area.h"
#include "platform/engine/input/input.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/scene_fwd.h"

#include <cstdint>

namespace client {

class TouchManager;

/// The floating movement pad on the left: a finger inside the touchable area grabs the pad there (kept inside
/// its bounds), pulls it while down, and lets it spring back to its resting place when lifted. One finger at a
/// time owns the pad. The hero walks at full speed along the pull, however short.
class TouchMovementArea {
public:
    CirclePad circlePad;
    ScreenArea touchableArea;                           ///< Where a new finger grabs the pad, in overlay pixels.
    ScreenArea circlePadBounds;                         ///< The rectangle the whole pad stays inside.
    engine::Handle<engine::Object> defaultPadTransform; ///< Marks the pad's resting place while active.

    /// Whether a finger holds the pad.
    [[nodiscard]] bool hasActiveTouch() const { return held_; }
    void Show() { circlePad.visible = true; }
    void Hide() { circlePad.visible = false; }

    /// Marks the resting place `rest` (pixels) with an object under `parent` and starts taking new fingers.
    void OnBecomesActive(engine::World& world, engine::Object& parent, glm::vec2 rest);
    /// Stops taking new fingers, lets the pad go and removes the resting mark.
    void OnBecomesInactive(engine::World& world);
    /// Moves the resting place (the screen changed size); an idle pad moves with it.
    void SetRestingPlace(glm::vec2 rest);
    /// The pad's resting place in pixels.
    [[nodiscard]] glm::vec2 RestingPlace() const;
    /// One rendered frame: the pull, turned onto the ground, becomes the walk; a pull longer than 0.01 also
    /// turns the hero. A free pad walks nowhere and keeps the facing.
    void Step(engine::World& world, InputState& state) const;

private:
    void OnTouch(const engine::Touch& touch);

    bool held_ = false;
    glm::vec2 rest_{0.0f};
    std::uint64_t handler_ = 0;
    bool listening_ = false;
};

} // namespace client
