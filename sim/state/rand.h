#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/fp.h"

#include <cstdint>

namespace sim {

#pragma pack(push, 4)
/// The game's deterministic random generator; its whole state lives in the frame globals so that it rolls back
/// with them. Every operation steps it once.
struct Rand {
    std::uint64_t xx = 0;
    std::uint64_t yy = 0;
    std::uint64_t zz = 0;

    /// Sets the state from a seed; its three parts choose each word's warm-up independently.
    void Seed2RersRs(std::uint32_t seed);
    /// One step; the XOR of the three new words.
    std::uint64_t Rand2RersRs();
    /// A multiple of 1/65536 in [0, 1).
    kit::FP FP01();
    /// FP01() < probability.
    bool EventHappens(kit::FP probability);
    /// An int in min .. max - 1 (min when max equals min); not exactly uniform.
    std::int32_t BiasedBetween(std::int32_t min, std::int32_t max);
    /// An FP in [min, max).
    kit::FP LowFidelityBetween(kit::FP min, kit::FP max);
    static constexpr std::uint64_t Rotl(std::uint64_t x, int y) {
        const int k = y & 63;
        return k == 0 ? x : (x << k) | (x >> (64 - k));
    }

    [[nodiscard]] std::int32_t GetHashCode() const;
    static void Serialize(Rand* rand, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(Rand) == 24);

} // namespace sim
