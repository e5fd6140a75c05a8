/*
 * Keeps a pad's knob and pull in step with the finger: every pull is measured afresh from the
 * centre and the touch, and the touch is stored so that moving the pad can measure again.
 */
#include "client/match/controls/circle_pad.h"

#include <algorithm>

namespace client {

CirclePad::HeldState CirclePad::CreateState(glm::vec2 centre, glm::vec2 touch, float maximum) {
    HeldState state;
    const glm::vec2 pull = touch - centre;
    state.pullMagnitude_UnclampedScreenCoordinates = glm::length(pull);
    // A touch exactly on the centre has length 0; dividing by it would give NaN.
    state.pullDirection = state.pullMagnitude_UnclampedScreenCoordinates > 0
                              ? pull / state.pullMagnitude_UnclampedScreenCoordinates
                              : glm::vec2(0.0f);
    // With the default size of 200 the maximum is 100, so 50 pixels give 0.5 and 150 give 1.
    state.pullMagnitude_Normalized =
        maximum > 0 ? std::clamp(state.pullMagnitude_UnclampedScreenCoordinates / maximum, 0.0f, 1.0f) : 0.0f;
    state.absoluteTouchPosition = touch;
    return state;
}

void CirclePad::SetCenter(glm::vec2 position) {
    centre = position;
    if (pulledState)
        pulledState = CreateState(centre, pulledState->absoluteTouchPosition, maxPullDistance());
    else
        padHeldPart = centre;
}

void CirclePad::Pull(glm::vec2 touch) {
    pulledState = CreateState(centre, touch, maxPullDistance());
    padHeldPart = centre + pulledState->pullDirection *
                               std::min(pulledState->pullMagnitude_UnclampedScreenCoordinates, maxPullDistance());
}

void CirclePad::Release() {
    padHeldPart = centre;
    pulledState.reset();
}

} // namespace client
