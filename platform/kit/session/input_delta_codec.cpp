/*
 * Codes each tick of every player's input as the difference from that player's previous tick,
 * packed bit by bit. Encode and Decode walk the slots in the same order and leave the same input
 * and changed-word mask in slots_, so a reader follows a writer only if it takes the same ticks in
 * the same order from the same seed. Join data comes after all inputs and never touches that
 * state. Decode works on a copy of the slots and stores it last, so a tick that throws does not
 * shift the chain.
 */
#include "platform/kit/session/input_delta_codec.h"

#include <bit>
#include <stdexcept>

namespace kit {

namespace {

constexpr int Words = InputBytes / 4;
// Holds a width of 1 to 32 as 0 to 31.
constexpr int WidthBits = 5;
constexpr int JoinCountBits = 4;
constexpr int SlotBits = 4;
constexpr int JoinLengthBits = 11;

std::uint32_t Word(const PlayerInput& input, int index) {
    const auto* b = &input.Bytes[static_cast<std::size_t>(index) * 4];
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

void SetWord(PlayerInput& input, int index, std::uint32_t value) {
    auto* b = &input.Bytes[static_cast<std::size_t>(index) * 4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Moves the sign into the lowest bit, so that small steps either way become small numbers: 1 gives
// 2, -1 gives 1, -2 gives 3.
std::uint32_t ZigZag(std::uint32_t difference) {
    const auto signedDifference = static_cast<std::int32_t>(difference);
    return (difference << 1) ^ static_cast<std::uint32_t>(signedDifference >> 31);
}

// Undoes ZigZag: 3 gives 1 XOR 0xFFFFFFFF, which is 0xFFFFFFFE, or -2.
std::uint32_t UnZigZag(std::uint32_t value) {
    return (value >> 1) ^ (0u - (value & 1u));
}

// The value 5 needs 3 bits, so it goes out as 2 in five bits and then 101, 8 bits in all. Zero has
// bit width 0 but is written as one bit, because the width field cannot express an empty value.
void WriteVariable(BitStream& out, std::uint32_t value) {
    const int width = std::max(1, static_cast<int>(std::bit_width(value)));
    out.WriteBits(static_cast<std::uint64_t>(width - 1), WidthBits);
    out.WriteBits(value, width);
}

std::uint32_t ReadVariable(BitStream& in) {
    const int width = static_cast<int>(in.ReadBits(WidthBits)) + 1;
    return static_cast<std::uint32_t>(in.ReadBits(width));
}

} // namespace

// Flags are not compared, so Encode checks them apart. A change in byte 9 alone sets bit 2, which
// gives mask 4.
std::uint16_t ChangedWords(const PlayerInput& a, const PlayerInput& b) {
    std::uint16_t mask = 0;
    for (int w = 0; w < Words; ++w)
        if (Word(a, w) != Word(b, w)) mask = static_cast<std::uint16_t>(mask | (1u << w));
    return mask;
}

InputDeltaCodec::InputDeltaCodec(std::int32_t playerCount) : playerCount_(playerCount) {
    if (playerCount < 1 || playerCount > MaxPlayers) throw std::invalid_argument("input codec: bad player count");
}

void InputDeltaCodec::Seed(const std::array<PlayerInput, MaxPlayers>& beforePrevious,
                           const std::array<PlayerInput, MaxPlayers>& previous) {
    // Working the mask out from the two ticks gives what a coder that had just coded them would
    // hold.
    for (std::size_t p = 0; p < MaxPlayers; ++p)
        slots_[p] = {previous[p], ChangedWords(beforePrevious[p], previous[p])};
}

std::vector<std::uint8_t> InputDeltaCodec::Encode(const TickInputs& tick) {
    // A slot takes at most 27 + 16 * 37 = 619 bits, which is less than 80 bytes.
    std::size_t capacity = 8 + static_cast<std::size_t>(playerCount_) * 80;
    for (const auto& data : tick.PlayerData)
        if (data) capacity += data->size() + 4;
    auto out = BitStream::ForWriting(capacity);
    for (std::size_t p = 0; p < static_cast<std::size_t>(playerCount_); ++p) {
        Slot& slot = slots_[p];
        const PlayerInput& input = tick.Inputs[p];
        const std::uint16_t mask = ChangedWords(slot.last, input);
        const bool flagsChanged = input.Flags != slot.last.Flags;
        out.WriteBits(mask != 0 || flagsChanged ? 1 : 0, 1);
        if (mask != 0 || flagsChanged) {
            out.WriteBits(flagsChanged ? 1 : 0, 1);
            if (flagsChanged) out.WriteBits(input.Flags, 8);
            // Input that moves the same words tick after tick pays one bit for the mask instead of
            // seventeen.
            out.WriteBits(mask == slot.lastMask ? 1 : 0, 1);
            if (mask != slot.lastMask) out.WriteBits(mask, Words);
            for (int w = 0; w < Words; ++w)
                if ((mask >> w) & 1u) WriteVariable(out, ZigZag(Word(input, w) - Word(slot.last, w)));
        }
        // An unchanged slot stores mask 0, so the first change after a quiet tick writes its mask
        // in full.
        slot = {input, mask};
    }
    int joins = 0;
    for (std::size_t p = 0; p < static_cast<std::size_t>(playerCount_); ++p) joins += tick.PlayerData[p] ? 1 : 0;
    out.WriteBits(joins != 0 ? 1 : 0, 1);
    if (joins != 0) {
        out.WriteBits(static_cast<std::uint64_t>(joins - 1), JoinCountBits);
        for (std::size_t p = 0; p < static_cast<std::size_t>(playerCount_); ++p) {
            const auto& data = tick.PlayerData[p];
            if (!data) continue;
            if (data->size() > MaxPlayerDataBytes) throw std::length_error("input codec: join data too long");
            out.WriteBits(p, SlotBits);
            out.WriteBits(data->size(), JoinLengthBits);
            for (std::uint8_t b : *data) out.WriteBits(b, 8);
        }
    }
    return out.ToArray();
}

TickInputs InputDeltaCodec::Decode(std::span<const std::uint8_t> bytes, std::int32_t tick) {
    auto in = BitStream::ForReading(bytes);
    auto slots = slots_;
    TickInputs result;
    result.Tick = tick;
    for (std::size_t p = 0; p < static_cast<std::size_t>(playerCount_); ++p) {
        Slot& slot = slots[p];
        PlayerInput input = slot.last;
        std::uint16_t mask = 0;
        if (in.ReadBits(1) != 0) {
            if (in.ReadBits(1) != 0) input.Flags = static_cast<std::uint8_t>(in.ReadBits(8));
            mask = in.ReadBits(1) != 0 ? slot.lastMask : static_cast<std::uint16_t>(in.ReadBits(Words));
            // The sums wrap modulo 2^32 just as the writer's differences do, so a step from
            // 0xFFFFFFFF to 0 decodes like any other step of 1.
            for (int w = 0; w < Words; ++w)
                if ((mask >> w) & 1u) SetWord(input, w, Word(slot.last, w) + UnZigZag(ReadVariable(in)));
            // A mask bit whose difference is zero would leave a lastMask unlike the one that Seed
            // computes from the same inputs, so such a tick is refused.
            if (ChangedWords(slot.last, input) != mask) throw std::invalid_argument("input codec: inconsistent tick");
        }
        result.Inputs[p] = input;
        slot = {input, mask};
    }
    if (in.ReadBits(1) != 0) {
        const int joins = static_cast<int>(in.ReadBits(JoinCountBits)) + 1;
        for (int j = 0; j < joins; ++j) {
            const auto p = static_cast<std::size_t>(in.ReadBits(SlotBits));
            const auto size = static_cast<std::size_t>(in.ReadBits(JoinLengthBits));
            if (p >= static_cast<std::size_t>(playerCount_) || result.PlayerData[p] || size > MaxPlayerDataBytes)
                throw std::invalid_argument("input codec: bad join data");
            if (size * 8 > in.RemainingBits()) throw std::out_of_range("input codec: join data beyond the tick");
            std::vector<std::uint8_t> data(size);
            for (auto& b : data) b = static_cast<std::uint8_t>(in.ReadBits(8));
            result.PlayerData[p] = std::move(data);
        }
    }
    // Up to 7 bits of padding fill the last byte; a whole byte left over means that the bytes are
    // not exactly one tick.
    if (in.RemainingBits() >= 8) throw std::invalid_argument("input codec: bytes after the tick");
    slots_ = slots;
    return result;
}

} // namespace kit
