#pragma once

#include <cstdint>
#include <vector>

namespace kit {

/// Keeps a relay peer's place while its owner is too busy to speak, as when a match scene loads or a frame runs
/// long at a few frames a second: whatever sends for the owner (the network link's own thread) reports each
/// datagram that the owner sends and asks, as often as it likes, whether a keep-alive is due.
///
/// A keep-alive is due once the owner has been silent for `SilenceMicroseconds`, and again after each such stretch,
/// for as long as the owner's silence lasts at most `LastsMicroseconds`: it may stay armed for a whole match, and
/// an owner that hangs for good still loses its place.
class RelayKeepAlive {
public:
    struct Timing {
        std::int64_t SilenceMicroseconds = 500'000;
        std::int64_t LastsMicroseconds = 30'000'000;
    };

    /// Arms at `nowMicroseconds` with `datagram`, which must claim nothing that goes stale (see
    /// `RelayClient::KeepAliveDatagram`); the owner's silence counts from then.
    RelayKeepAlive(std::vector<std::uint8_t> datagram, std::int64_t nowMicroseconds, Timing timing);
    RelayKeepAlive(std::vector<std::uint8_t> datagram, std::int64_t nowMicroseconds)
        : RelayKeepAlive(std::move(datagram), nowMicroseconds, Timing{}) {}

    /// The owner sent a datagram of its own at `nowMicroseconds`.
    void OwnerSent(std::int64_t nowMicroseconds);
    /// The datagram to send now, or null when none is due; a datagram returned counts as sent.
    [[nodiscard]] const std::vector<std::uint8_t>* Due(std::int64_t nowMicroseconds);
    /// Whether the owner has been silent for longer than the keep-alive lasts: it is spent and never due again,
    /// whatever the owner does afterwards.
    [[nodiscard]] bool Expired(std::int64_t nowMicroseconds) const;

private:
    std::vector<std::uint8_t> datagram_;
    Timing timing_;
    std::int64_t ownerSent_;
    std::int64_t lastSent_;
    bool spent_ = false;
};

} // namespace kit
