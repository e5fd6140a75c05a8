/*
 * Checks the two streams by writing values, reading them back and comparing. One Serialize call
 * does both jobs: it writes on a stream made with ForWriting and reads on one made with
 * ForReading, so the order of the calls is the format. Input that is too short, or that claims
 * more than it holds, must end in std::out_of_range.
 */
#include "platform/kit/bit_stream.h"
#include "platform/kit/byte_stream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

using namespace kit;

namespace {

struct Record {
    std::optional<std::string> guid;
    std::int32_t count = 0;
    bool flag = false;
    FP speed;
    NullableFP rotation;

    // Not const, because on a reading stream the same calls assign the fields. Changing their
    // order changes the layout for both directions at once.
    void Serialize(BitStream& s) {
        s.Serialize(guid);
        s.Serialize(count);
        s.Serialize(flag);
        s.Serialize(speed);
        s.Serialize(rotation);
    }
};

} // namespace

TEST(BitStream, PacksLeastSignificantBitFirst) {
    auto s = BitStream::ForWriting(4);
    bool t = true, f = false;
    s.Serialize(t);
    s.Serialize(f);
    s.Serialize(t);
    // Three bits are already taken, so these eight ones fill bits 3 to 7 of the first byte and
    // spill three into the second. The five bits left over there must be zero.
    std::uint8_t byte = 0xFF;
    s.Serialize(byte);
    EXPECT_EQ(s.BitPosition(), 11u);
    EXPECT_EQ(s.ToArray(), (std::vector<std::uint8_t>{0b1111'1101, 0b0000'0111}));
}

TEST(BitStream, OneFunctionWritesAndReadsARecord) {
    Record written{"abc", -42, true, FP::Parse("-2.5"), FP::One};
    auto out = BitStream::ForWriting(1024);
    written.Serialize(out);
    // 1 + 16 + 24 presence, length and text; 32 + 1 + 64 + 65 fixed fields.
    EXPECT_EQ(out.BitPosition(), 203u);
    const auto bytes = out.ToArray();
    // 203 bits fill 25 bytes and three bits of a 26th.
    EXPECT_EQ(bytes.size(), 26u);

    auto in = BitStream::ForReading(bytes);
    Record read;
    read.Serialize(in);
    EXPECT_EQ(read.guid, written.guid);
    EXPECT_EQ(read.count, -42);
    EXPECT_TRUE(read.flag);
    EXPECT_EQ(read.speed, written.speed);
    EXPECT_EQ(read.rotation, written.rotation);
}

TEST(BitStream, NullTextDiffersFromEmptyText) {
    for (std::optional<std::string> text :
         {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{"ünïcode"}}) {
        auto out = BitStream::ForWriting(64);
        out.Serialize(text);
        auto in = BitStream::ForReading(out.ToArray());
        // Starts as a text that none of the cases uses, so a read that leaves its target alone
        // fails, above all for null, which has to clear it.
        std::optional<std::string> back = "stale";
        in.Serialize(back);
        EXPECT_EQ(back, text);
    }
}

TEST(BitStream, OverrunsThrowAndCountsAreChecked) {
    // Room for 8 bits, while the integer takes 32.
    auto full = BitStream::ForWriting(1);
    std::int32_t value = 7;
    EXPECT_THROW(full.Serialize(value), std::out_of_range);

    auto shortRead = BitStream::ForReading(std::vector<std::uint8_t>{1, 2});
    EXPECT_THROW(shortRead.Serialize(value), std::out_of_range);

    // A text that claims 65,535 bytes in a three-byte message.
    auto lying = BitStream::ForReading(std::vector<std::uint8_t>{0xFF, 0xFF, 0x01});
    // The lowest bit marks the text as present and the next 16 ones are its length, which leaves
    // seven bits for the text itself.
    std::optional<std::string> text;
    EXPECT_THROW(lying.Serialize(text), std::out_of_range);

    // Little-endian this is 268,435,455, far over the limit of 8.
    auto counted = BitStream::ForReading(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x0F});
    std::int32_t count = 0;
    EXPECT_THROW(counted.SerializeCount(count, 8), std::out_of_range);
    // All ones is -1, which a check against the upper limit alone would let through.
    auto negative = BitStream::ForReading(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(negative.SerializeCount(count, 0), std::out_of_range);
}

TEST(ByteStream, RoundTripsLittleEndianWithCheckedLengths) {
    auto out = ByteStream::ForWriting();
    std::uint32_t word = 0x01020304;
    std::string text = "hello";
    std::vector<std::uint8_t> bytes{9, 8, 7};
    FP value = FP::Parse("1.25");
    out.Serialize(word);
    out.Serialize(text);
    out.Serialize(bytes);
    out.Serialize(value);
    EXPECT_EQ(out.Bytes()[0], 0x04);

    auto in = ByteStream::ForReading(out.Bytes());
    std::uint32_t word2 = 0;
    std::string text2;
    std::vector<std::uint8_t> bytes2;
    FP value2;
    in.Serialize(word2);
    in.Serialize(text2);
    in.Serialize(bytes2);
    in.Serialize(value2);
    EXPECT_EQ(word2, word);
    EXPECT_EQ(text2, text);
    EXPECT_EQ(bytes2, bytes);
    EXPECT_EQ(value2, value);
    // The reads must use up exactly what the writes produced.
    EXPECT_TRUE(in.AtEnd());

    // The length prefix says 2,147,483,647 with one byte behind it.
    auto lying = ByteStream::ForReading(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1});
    EXPECT_THROW(lying.Serialize(text2), std::out_of_range);
}

TEST(BitStream, WritesAnyByteUnderABoolAsOneBit) {
    // Unions of state records put other members' bytes under a bool.
    for (std::uint8_t raw : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{0xFF}}) {
        bool value = false;
        // Copied as a raw byte, since assigning would turn any nonzero number into plain true.
        std::memcpy(&value, &raw, 1);
        auto out = BitStream::ForWriting(1);
        out.Serialize(value);
        EXPECT_EQ(out.BitPosition(), 1u);
        // 2 is the telling case: its lowest bit is clear, so a writer that copied just that bit
        // would give 0.
        EXPECT_EQ(out.ToArray()[0], raw != 0 ? 1 : 0) << int(raw);
    }
}
