/*
 * Hashes a player's input and converts it between its memory image, a byte stream and a bit
 * stream. `Write` sends the raw image through `ToBytes`; `Read` takes 64 bytes and passes them to
 * `FromBytes`, which normalises them before they become an `InputStruct`. The bit-stream path is
 * separate and goes field by field, without the padding.
 */
#include "sim/state/input.h"

#include "sim/state/errors.h"

#include <cstring>
#include <stdexcept>

namespace sim {
namespace {

std::int32_t HashFP(kit::FP value) {
    // Folds the two 32-bit halves together, so a raw value of 65536 hashes to 65536 and a raw
    // value of -1 to 0, since its halves are equal.
    const auto raw = static_cast<std::uint64_t>(value.RawValue);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) ^ static_cast<std::uint32_t>(raw >> 32));
}

std::int32_t HashVector(kit::FPVector2 v) {
    return static_cast<std::int32_t>(16337u + 31u * static_cast<std::uint32_t>(HashFP(v.X)) +
                                     static_cast<std::uint32_t>(HashFP(v.Y)));
}

// An absent value hashes to 0, the same as a present zero.
std::int32_t HashNullable(kit::NullableFP value) {
    return value.HasValue() ? HashFP(value._value) : 0;
}

} // namespace

bool* InputStruct::isPressedAt(int index) {
    CheckArgumentRange(index, isPressedSize, "index");
    return &isPressed[index];
}

std::int32_t InputStruct::GetHashCode() const {
    std::uint32_t h = 809;
    const auto fold = [&h](std::int32_t field) { h = h * 31 + static_cast<std::uint32_t>(field); };
    fold(IsCaughtUp ? 1 : 0);
    fold(HashVector(UnnormalizedMovement_WorldCoordinates));
    fold(HashNullable(Rotation_RadiansFromY));
    fold(HashVector(UnnormalizedCastDirection_WorldCoordinates));
    fold(HashFP(castMagnitude));
    for (bool pressed : isPressed) fold(pressed ? 1 : 0);
    return static_cast<std::int32_t>(h);
}

void InputStruct::Serialize(InputStruct* input, kit::BitStream& stream) {
    stream.Serialize(input->IsCaughtUp);
    stream.Serialize(input->UnnormalizedMovement_WorldCoordinates);
    stream.Serialize(input->UnnormalizedCastDirection_WorldCoordinates);
    stream.Serialize(input->castMagnitude);
    for (bool& pressed : input->isPressed) stream.Serialize(pressed);
    // The 394 bits are 1 + 128 + 128 + 64 + 8 = 329 up to here, then 1 + 64 for the rotation's
    // flag and value.
    stream.Serialize(input->Rotation_RadiansFromY);
}

std::array<std::uint8_t, 64> Input::ToBytes() const {
    std::array<std::uint8_t, 64> bytes{};
    std::memcpy(bytes.data(), &Data, sizeof Data);
    return bytes;
}

Input Input::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < sizeof(InputStruct)) throw std::out_of_range("input: fewer than 64 bytes");
    std::array<std::uint8_t, 64> image{};
    std::memcpy(image.data(), bytes.data(), image.size());
    // Works on bytes because a bool object holding something other than 0 or 1 is undefined in
    // C++; a byte of 128 becomes 1 here, before the copy into `Data`.
    const auto normaliseBool = [&image](std::size_t offset) { image[offset] = image[offset] != 0 ? 1 : 0; };
    normaliseBool(offsetof(InputStruct, IsCaughtUp));
    for (std::size_t i = 1; i < 4; ++i) image[i] = 0;
    const std::size_t flag = offsetof(InputStruct, Rotation_RadiansFromY) + offsetof(kit::NullableFP, _hasValue);
    normaliseBool(flag);
    for (std::size_t i = flag + 1; i < flag + 4; ++i) image[i] = 0;
    for (std::size_t i = 0; i < 8; ++i) normaliseBool(offsetof(InputStruct, isPressed) + i);
    Input input;
    std::memcpy(&input.Data, image.data(), image.size());
    return input;
}

void Input::Write(kit::ByteStream& stream, const Input& input) {
    auto bytes = input.ToBytes();
    stream.SerializeRaw(bytes);
}

Input Input::Read(kit::ByteStream& stream) {
    std::array<std::uint8_t, 64> bytes{};
    stream.SerializeRaw(bytes);
    return FromBytes(bytes);
}

Input Input::Serialize(kit::ByteStream& stream, Input input, bool write) {
    if (write) {
        Write(stream, input);
        return input;
    }
    return Read(stream);
}

} // namespace sim
