/*
 * Decides when a prepared datagram goes out for a silent owner. Reports of the owner's sends move
 * two clocks: one bounds the whole silence, the other, also moved by each keep-alive handed out,
 * spaces the repeats.
 */
#include "platform/kit/relay/relay_keep_alive.h"

#include <algorithm>
#include <utility>

namespace kit {

RelayKeepAlive::RelayKeepAlive(std::vector<std::uint8_t> datagram, std::int64_t nowMicroseconds, Timing timing)
    : datagram_(std::move(datagram)), timing_(timing), ownerSent_(nowMicroseconds), lastSent_(nowMicroseconds) {}

void RelayKeepAlive::OwnerSent(std::int64_t nowMicroseconds) {
    if (Expired(nowMicroseconds)) {
        spent_ = true;
        return;
    }
    // A report that comes with an older time never moves a clock back.
    ownerSent_ = std::max(ownerSent_, nowMicroseconds);
    lastSent_ = std::max(lastSent_, nowMicroseconds);
}

const std::vector<std::uint8_t>* RelayKeepAlive::Due(std::int64_t nowMicroseconds) {
    if (Expired(nowMicroseconds)) {
        spent_ = true;
        return nullptr;
    }
    if (nowMicroseconds - lastSent_ < timing_.SilenceMicroseconds) return nullptr;
    lastSent_ = nowMicroseconds;
    return &datagram_;
}

bool RelayKeepAlive::Expired(std::int64_t nowMicroseconds) const {
    return spent_ || nowMicroseconds - ownerSent_ > timing_.LastsMicroseconds;
}

} // namespace kit
