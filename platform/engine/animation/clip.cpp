/*
 * Evaluates a curve by walking its keys in order, so they must be sorted by time.
 */
#include "platform/engine/animation/clip.h"

namespace engine {

float Curve::Sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Keyframe& next = keys[i];
        if (time > next.time) continue;
        const Keyframe& previous = keys[i - 1];
        const float span = next.time - previous.time;
        if (span <= 0) return next.value;
        // Keys (1 s, 10) and (3 s, 20) give 12.5 at 1.5 s.
        return previous.value + (next.value - previous.value) * (time - previous.time) / span;
    }
    return keys.back().value;
}

} // namespace engine
