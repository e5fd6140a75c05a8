#pragma once

#include "platform/kit/session/frame_base.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit {

/// Most bytes of one player's join data.
inline constexpr std::size_t MaxPlayerDataBytes = 1024;

/// Everything that a confirmed tick brings to the simulation: every player's input with its flags, and the join
/// data that lands in this tick.
struct TickInputs {
    std::int32_t Tick = 0;
    std::array<PlayerInput, MaxPlayers> Inputs{};
    std::array<std::optional<std::vector<std::uint8_t>>, MaxPlayers> PlayerData{};

    friend bool operator==(const TickInputs&, const TickInputs&) = default;
};

/// Microseconds from the start of tick 0 to the start of `tick`, rounded up, so that `TickAt` of the result is
/// `tick` again.
[[nodiscard]] constexpr std::int64_t TickMicroseconds(std::int64_t tick) {
    const std::int64_t scaled = tick * 1'000'000;
    return scaled >= 0 ? (scaled + SimulationRate - 1) / SimulationRate : -(-scaled / SimulationRate);
}

/// The tick that is running `microseconds` after the start of tick 0 (rounding toward negative infinity).
[[nodiscard]] constexpr std::int64_t TickAt(std::int64_t microseconds) {
    const std::int64_t scaled = microseconds * SimulationRate;
    return scaled >= 0 ? scaled / 1'000'000 : -((-scaled + 999'999) / 1'000'000);
}

} // namespace kit
