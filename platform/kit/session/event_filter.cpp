#include "platform/kit/session/event_filter.h"

namespace kit {

bool EventFilter::ShouldRaise(const FrameBase& frame, std::int32_t id, bool synced, std::uint32_t hash) {
    if (synced) return frame.IsVerified;
    const auto key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(id)) << 32) | hash;
    return raised_[frame.Number].insert(key).second;
}

void EventFilter::ForgetThrough(std::int32_t number) {
    raised_.erase(raised_.begin(), raised_.upper_bound(number));
}

} // namespace kit
