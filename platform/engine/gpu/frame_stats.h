#pragma once

#include <cstdint>

namespace engine {

/// What the GL was asked to draw since the last reset: every draw path of the renderer and the canvas counts
/// here, so a benchmark or a diagnostics overlay can read the cost of a frame.
struct FrameStats {
    std::int64_t drawCalls = 0;
    std::int64_t triangles = 0;
};

/// Returns the counters gathered so far and starts new ones; call it once a frame.
FrameStats TakeFrameStats();

/// Adds one draw call of `triangles` triangles to the calling thread's counters.
void CountDrawCall(std::int64_t triangles);

} // namespace engine
