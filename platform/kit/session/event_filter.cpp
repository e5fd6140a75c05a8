/*
 * Decides which events pass by searching a flat list of frame numbers and keys, which ShouldRaise
 * grows and ForgetThrough trims.
 */
#include "platform/kit/session/event_filter.h"

#include <algorithm>

namespace kit {

bool EventFilter::ShouldRaise(const FrameBase& frame, std::int32_t id, bool synced, std::uint32_t hash) {
    // Synced events are not remembered, so asking twice for a verified frame passes both times.
    if (synced) return frame.IsVerified;
    const auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) | hash;
    const bool known = std::any_of(raised_.begin(), raised_.end(), [&](const Raised& raised) {
        return raised.number == frame.Number && raised.key == key;
    });
    if (known) return false;
    raised_.push_back({frame.Number, key});
    return true;
}

void EventFilter::ForgetThrough(std::int32_t number) {
    std::erase_if(raised_, [number](const Raised& raised) { return raised.number <= number; });
}

std::size_t EventFilter::RememberedFrames() const {
    std::size_t frames = 0;
    // Counts an entry only when no earlier one has its number: 7, 7, 8 gives 2.
    for (auto at = raised_.begin(); at != raised_.end(); ++at)
        if (std::none_of(raised_.begin(), at, [&](const Raised& earlier) { return earlier.number == at->number; }))
            ++frames;
    return frames;
}

} // namespace kit
