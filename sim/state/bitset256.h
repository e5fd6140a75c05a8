#pragma once

#include "platform/kit/bit_stream.h"

#include <cstdint>

namespace sim {

#pragma pack(push, 4)
/// 256 bits in 8 words; bit b lives in word b / 32 at position b mod 32. The frame keeps the enabled systems so.
struct BitSet256 {
    std::uint32_t bits[8] = {};
    static constexpr int BitsSize = 256;

    static void Set(BitSet256* set, int bit) { set->bits[(bit >> 5) & 7] |= 1u << (bit & 31); }
    static void Clear(BitSet256* set, int bit) { set->bits[(bit >> 5) & 7] &= ~(1u << (bit & 31)); }
    [[nodiscard]] static bool IsSet(const BitSet256* set, int bit) {
        return (set->bits[(bit >> 5) & 7] >> (bit & 31) & 1u) != 0;
    }
    static void Serialize(BitSet256* set, kit::BitStream& stream) {
        for (auto& word : set->bits) stream.Serialize(word);
    }
};
#pragma pack(pop)
static_assert(sizeof(BitSet256) == 32);

} // namespace sim
