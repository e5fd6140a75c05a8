/*
 * Checks the two wire forms of a player's input: the 64-byte image, which is also what the byte
 * stream is compared by, and the bit stream. Raw bytes from a peer are read and written back to
 * show which parts are normalised and which are kept.
 */
#include "sim/state/errors.h"
#include "sim/state/input.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(Input, TravelsAsItsSixtyFourByteImage) {
    Input input;
    input.Data.isPressed[3] = true;
    const auto bytes = input.ToBytes();
    // The pressed flags take one byte each from byte 56, so flag 3 is byte 56 + 3 = 59.
    for (std::size_t i = 0; i < bytes.size(); ++i) EXPECT_EQ(bytes[i], i == 59 ? 1 : 0) << i;

    input.Data.UnnormalizedMovement_WorldCoordinates = {kit::FP(2), kit::FP(-3)};
    input.Data.Rotation_RadiansFromY = kit::FP::Half;
    auto writer = kit::ByteStream::ForWriting();
    Input::Write(writer, input);
    auto reader = kit::ByteStream::ForReading(writer.Bytes());
    EXPECT_EQ(Input::Read(reader).ToBytes(), input.ToBytes());
}

TEST(Input, NormalisesBooleansAndPaddingFromPeers) {
    std::array<std::uint8_t, 64> raw{};
    raw.fill(0xFF);
    const Input input = Input::FromBytes(raw);
    const auto image = input.ToBytes();
    for (std::size_t flag : {0u, 28u, 56u, 57u, 63u}) EXPECT_EQ(image[flag], 1) << flag;
    for (std::size_t pad : {1u, 2u, 3u, 29u, 30u, 31u}) EXPECT_EQ(image[pad], 0) << pad;
    EXPECT_EQ(image[4], 0xFF) << "numbers are kept as sent";
    // One byte short of the image is refused, not filled up.
    EXPECT_THROW((void)Input::FromBytes(std::span(raw).first(63)), std::out_of_range);
}

TEST(Input, BitFormPutsTheRotationLast) {
    struct Case {
        kit::NullableFP rotation;
        std::uint64_t value;
        bool flag;
    };
    // A missing rotation still writes a zero value and a false flag, so the length does not depend
    // on it. FP::One is 65536 in raw form.
    for (const Case& c : {Case{{}, 0, false}, Case{kit::FP::One, 65536, true}}) {
        InputStruct input;
        input.Rotation_RadiansFromY = c.rotation;
        auto writer = kit::BitStream::ForWriting(64);
        InputStruct::Serialize(&input, writer);
        // 1 + 5 * 64 + 8 bits come first, then 64 for the rotation and 1 for its flag: 329 + 65 =
        // 394.
        EXPECT_EQ(writer.BitPosition(), 394u);
        auto reader = kit::BitStream::ForReading(writer.ToArray());
        for (int skipped : {1, 64, 64, 64, 64, 64, 8}) reader.ReadBits(skipped);
        EXPECT_EQ(reader.ReadBits(64), c.value);
        EXPECT_EQ(reader.ReadBits(1) != 0, c.flag);
    }
}

TEST(Input, PressedFlagsAreCheckedByIndex) {
    InputStruct input;
    EXPECT_EQ(input.isPressedAt(7), &input.isPressed[7]);
    EXPECT_THROW((void)input.isPressedAt(8), ArgumentOutOfRangeError);
    EXPECT_THROW((void)input.isPressedAt(-1), ArgumentOutOfRangeError);
}

} // namespace
} // namespace sim
