#pragma once

#include "platform/kit/fp.h"

#include <cstdint>

namespace kit {

#pragma pack(push, 4)
/// The seeded random session of a frame: one 32-bit word of state inside the frame's global block, so that it is
/// copied, checksummed and rolled back with the frame. The same seed gives the same draws on every machine.
///
/// Each draw advances the word by a full-period linear congruential step and returns the step's result passed
/// through an invertible bit mixer, so that low bits are as random as high ones.
struct RngSession {
    std::uint32_t State = 0;

    constexpr RngSession() = default;
    constexpr explicit RngSession(std::int32_t seed) : State(static_cast<std::uint32_t>(seed)) {}

    /// Restarts the sequence from a seed.
    void Seed(std::int32_t seed) { State = static_cast<std::uint32_t>(seed); }
    /// A uniform 32-bit word.
    std::uint32_t NextUInt();
    /// A uniform integer in [min, max); `min` when max <= min. One draw.
    std::int32_t Next(std::int32_t min, std::int32_t max);
    /// A uniform FP in [min, max); `min` when max <= min. One draw.
    FP Next(FP min, FP max);
    /// A uniform FP in [0, 1). One draw.
    FP NextFP();
};
#pragma pack(pop)

static_assert(sizeof(RngSession) == 4);

} // namespace kit
