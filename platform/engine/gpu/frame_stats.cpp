/*
 * Keeps running totals of draw calls and triangles per thread, copying them out before zeroing
 * them.
 */
#include "platform/engine/gpu/frame_stats.h"

namespace engine {

namespace {
thread_local FrameStats stats;
}

FrameStats TakeFrameStats() {
    const FrameStats taken = stats;
    stats = {};
    return taken;
}

void CountDrawCall(std::int64_t triangles) {
    ++stats.drawCalls;
    stats.triangles += triangles;
}

} // namespace engine
