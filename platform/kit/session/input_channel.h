#pragma once

#include "platform/kit/session/frame_base.h"
#include "platform/kit/session/tick_inputs.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

/// A multiplayer session's way to the other peers: it carries the local player's inputs out, and brings the
/// confirmed ticks in, in order. The relay's client is one; a test may put anything else behind it.
class InputChannel {
public:
    virtual ~InputChannel() = default;

    /// Lets `elapsedMicroseconds` of the channel's clock pass and takes in what arrived meanwhile.
    virtual void Advance(std::int64_t elapsedMicroseconds) = 0;
    /// Sends what was queued since the last call.
    virtual void Flush() = 0;

    /// The player slot that this peer speaks for.
    [[nodiscard]] virtual std::int32_t LocalPlayer() const = 0;
    /// The next confirmed tick, strictly in tick order, once it has arrived.
    [[nodiscard]] virtual std::optional<TickInputs> TakeConfirmedTick() = 0;
    /// Where the local input clock should stand now, in microseconds from the start of tick 0: ahead of the
    /// confirming clock by the time an input needs to get there. Empty until the channel knows.
    [[nodiscard]] virtual std::optional<std::int64_t> InputClock() const = 0;

    /// Queues the local player's input for `tick`.
    virtual void SendInput(std::int32_t tick, const PlayerInput& input) = 0;
    /// Queues the local player's join data; the far side chooses the tick in which it lands for everyone.
    virtual void SendPlayerData(std::vector<std::uint8_t> data) = 0;
    /// Queues the checksum of the verified frame `tick`, for comparison with the other peers.
    virtual void SendChecksum(std::int32_t tick, std::uint64_t checksum) = 0;
    /// The first tick whose checksum of this peer the far side found different from the others', with the
    /// checksum that the others agree on; empty while none was.
    [[nodiscard]] virtual std::optional<std::pair<std::int32_t, std::uint64_t>> Divergence() const {
        return std::nullopt;
    }
};

} // namespace kit
