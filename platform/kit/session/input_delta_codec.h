#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/session/tick_inputs.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit {

/// Compact form of a stream of ticks, for the wire and for replay files.
///
/// An input is read as sixteen 32-bit little-endian words. Each tick of a player is written against the same
/// player's previous tick: one bit when nothing changed; else the flags when they changed, the set of changed
/// words (one bit when it is the same set as in the previous tick), and for each changed word the wrapping
/// difference, zig-zagged, as its width in bits (5 bits, less one) and those bits. Fixed-point values that move a
/// little each tick thus cost two or three bytes. Join data follows the inputs, whole.
///
/// The coder's state depends only on the last two ticks coded, so a writer and a reader that hold the same two
/// ticks agree whatever each did before; `Seed` starts a coder there.
class InputDeltaCodec {
public:
    explicit InputDeltaCodec(std::int32_t playerCount);

    /// Starts from the given inputs of the two ticks before the next one; all zero for a new match.
    void Seed(const std::array<PlayerInput, MaxPlayers>& beforePrevious,
              const std::array<PlayerInput, MaxPlayers>& previous);

    /// The tick's bytes, byte-aligned; advances the state.
    [[nodiscard]] std::vector<std::uint8_t> Encode(const TickInputs& tick);
    /// Reads one tick written by `Encode`; throws std::out_of_range or std::invalid_argument for bad bytes and
    /// then leaves the state as it was.
    [[nodiscard]] TickInputs Decode(std::span<const std::uint8_t> bytes, std::int32_t tick);

    [[nodiscard]] std::int32_t PlayerCount() const { return playerCount_; }

private:
    struct Slot {
        PlayerInput last;
        std::uint16_t lastMask = 0;
    };

    std::int32_t playerCount_;
    std::array<Slot, MaxPlayers> slots_{};
};

/// The words of two inputs that differ, one bit per 32-bit word.
[[nodiscard]] std::uint16_t ChangedWords(const PlayerInput& a, const PlayerInput& b);

} // namespace kit
