#pragma once

#include "platform/kit/bit_stream.h"
#include "platform/kit/byte_stream.h"
#include "platform/kit/fp_vector2.h"

#include <array>
#include <cstdint>
#include <span>

namespace sim {

#pragma pack(push, 4)
/// One player's input for one tick, exactly 64 bytes; peers exchange this memory image.
struct InputStruct {
    bool IsCaughtUp = false;
    std::uint8_t _padding0[3] = {};
    kit::FPVector2 UnnormalizedMovement_WorldCoordinates;
    /// Radians from the Y axis; absent means keep facing.
    kit::NullableFP Rotation_RadiansFromY;
    kit::FPVector2 UnnormalizedCastDirection_WorldCoordinates;
    kit::FP castMagnitude;
    bool isPressed[8] = {};

    static constexpr int isPressedSize = 8;
    /// Flag `index`; throws ArgumentOutOfRangeError outside 0..7.
    [[nodiscard]] bool* isPressedAt(int index);

    [[nodiscard]] std::int32_t GetHashCode() const;
    /// The bit-stream form: 394 bits, the rotation last.
    static void Serialize(InputStruct* input, kit::BitStream& stream);
};

/// The per-player input slot of the frame globals.
struct Input {
    InputStruct Data;

    /// The 64 raw bytes.
    [[nodiscard]] std::array<std::uint8_t, 64> ToBytes() const;
    /// Reads 64 raw bytes from a peer, keeping booleans to 0 and 1 and padding to 0 whatever the bytes hold, so
    /// that every peer stores the same image. Throws std::out_of_range for fewer than 64 bytes.
    static Input FromBytes(std::span<const std::uint8_t> bytes);

    static void Write(kit::ByteStream& stream, const Input& input);
    static Input Read(kit::ByteStream& stream);
    static Input Serialize(kit::ByteStream& stream, Input input, bool write);
    static void Serialize(Input* input, kit::BitStream& stream) { InputStruct::Serialize(&input->Data, stream); }
};
#pragma pack(pop)
static_assert(sizeof(InputStruct) == 64 && sizeof(Input) == 64);
static_assert(offsetof(InputStruct, Rotation_RadiansFromY) == 20 && offsetof(InputStruct, isPressed) == 56);

} // namespace sim
