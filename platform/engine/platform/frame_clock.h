#pragma once

#include <cstdint>

namespace engine {

/// The time of the frame being run, in seconds. The world advances it by the step it is given, so tests
/// step frames by hand.
struct FrameClock {
    double time = 0;              ///< Scaled time since the world began, at the start of this frame.
    float deltaTime = 0;          ///< Scaled length of this frame.
    double unscaledTime = 0;      ///< Real time since the world began.
    float unscaledDeltaTime = 0;  ///< Real length of this frame.
    float timeScale = 1;          ///< Factor from real to scaled time; 0 pauses scaled time.
    float fixedDeltaTime = 0.02f; ///< Scaled length of one fixed step.
    double fixedTime = 0;         ///< Scaled time of the last fixed step.
    std::uint64_t frameCount = 0; ///< Frames begun, counting this one.
    int targetFrameRate = 0;      ///< Frames a second the loop aims at; 0 follows the display.
};

} // namespace engine
