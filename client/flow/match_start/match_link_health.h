#pragma once

#include <cstdint>
#include <deque>
#include <utility>

namespace kit {
class RelayClient;
class Session;
} // namespace kit

namespace client {

/// How the link that carries a running online match is doing, for the bad-network icon: the round trip to the
/// relay, whether the relay lately replaced this player's inputs because they came too late or not at all, and
/// whether the round trip is beyond what the session's lead can cover.
struct MatchLinkHealth {
    std::int64_t roundTripMs = 0;
    bool inputsLate = false;
    bool beyondReach = false;

    /// Bad when the round trip is at least `thresholdMs`, or inputs are late, or beyond reach.
    [[nodiscard]] bool Bad(std::int32_t thresholdMs) const {
        return roundTripMs >= thresholdMs || inputsLate || beyondReach;
    }
};

/// Follows the relay link and the session of the running online match. One is current while a match runs.
class MatchLinkWatch {
public:
    /// Late inputs within this many seconds that count as a bad network: one in twenty of that time's ticks.
    static constexpr double LateWindowSeconds = 2;
    static constexpr std::uint16_t LateInputsInWindow = 6;
    /// How long the input lead must fall short before the player is told (a catch-up after a stall falls short for
    /// a moment), and how long the player stays told, so that the message does not flicker.
    static constexpr double ShortLeadSeconds = 0.5;
    static constexpr double ShortLeadHoldSeconds = 1;

    MatchLinkWatch() = default;
    ~MatchLinkWatch();
    MatchLinkWatch(const MatchLinkWatch&) = delete;
    MatchLinkWatch& operator=(const MatchLinkWatch&) = delete;

    /// Takes a look at the link and the session (null before it runs) at `nowSeconds` of real time.
    void Observe(const kit::RelayClient& relay, const kit::Session* session, double nowSeconds);
    [[nodiscard]] MatchLinkHealth Health() const { return health_; }

    /// Makes this the watch of the running match, until it is destroyed or another is made current.
    void MakeCurrent();
    /// The watch of the running online match, or null when none runs.
    [[nodiscard]] static const MatchLinkWatch* Current();

private:
    MatchLinkHealth health_;
    /// When the relay's count of late inputs grew, and by how much.
    std::deque<std::pair<double, std::uint16_t>> lateGrowth_;
    std::uint16_t lateSeen_ = 0;
    /// Since when the lead has fallen short without a break, and when it last did for long enough to tell.
    double shortSince_ = -1;
    double toldAt_ = -1e9;
};

} // namespace client
