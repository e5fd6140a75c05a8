/*
 * Checks a 64-bit checksum against a fixed value for the digits 1 to 9, then compares its faster
 * forms with the byte-by-byte one on pseudo-random data. Forms that do not run on this machine are
 * left out of the comparison. A checksum can also be carried on, with the value of one part given
 * as the start of the next.
 */
#include "platform/kit/crc64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>
#include <vector>

using namespace kit;

namespace {

constexpr Crc64Form Forms[] = {Crc64Form::Tables, Crc64Form::CarrylessMultiply};

// A linear congruential generator, so the same size and state give the same bytes on each run. The
// top byte is taken because the low bits of such a generator repeat after short periods.
std::vector<std::uint8_t> Noise(std::size_t size, std::uint32_t state) {
    std::vector<std::uint8_t> data(size);
    for (auto& b : data) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    return data;
}

} // namespace

TEST(Crc64, MatchesThePublishedCheckValueInEveryForm) {
    constexpr std::string_view digits = "123456789";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size());
    EXPECT_EQ(Crc64(bytes), 0xE9C6D914C4B8D9CAull);
    EXPECT_EQ(Crc64Bytewise(bytes), 0xE9C6D914C4B8D9CAull);
    EXPECT_EQ(Crc64({}), 0u);
    for (const Crc64Form form : Forms) {
        if (Crc64Runs(form)) {
            EXPECT_EQ(Crc64In(form, bytes), 0xE9C6D914C4B8D9CAull);
        }
    }
}

// Every length up to a few strides of the folded lanes, each at every alignment and with a running value carried
// in, then lengths around a frame's size; a wrong fold constant or a lost tail shows up here.
TEST(Crc64, EveryFormAgreesWithByteStepsAtEveryLengthAlignmentAndStart) {
    // The size covers the longest read: length 239,984 at offset 15 ends at byte 239,999.
    const auto data = Noise(240'000, 12345);
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 700; ++length) lengths.push_back(length);
    for (std::size_t length = 701; length < 5000; length += 97) lengths.push_back(length);
    for (const std::size_t length : {65'535u, 65'536u, 235'672u, 239'984u}) lengths.push_back(length);
    for (const Crc64Form form : Forms) {
        if (!Crc64Runs(form)) continue;
        for (const std::size_t length : lengths)
            for (std::size_t offset = 0; offset < 16; ++offset) {
                if (length > 5000 && offset % 5 != 0) continue;
                const std::span part(data.data() + offset, length);
                // The product wraps modulo 2^64, as unsigned arithmetic does, and gives each
                // offset a different start.
                const std::uint64_t start = offset == 0 ? 0 : 0x9E3779B97F4A7C15ull * offset;
                ASSERT_EQ(Crc64In(form, part, start), Crc64Bytewise(part, start))
                    << "form " << static_cast<int>(form) << ", length " << length << ", offset " << offset;
            }
    }
}

TEST(Crc64, ASplitRunCarriedOnGivesTheWholeValue) {
    const auto data = Noise(3000, 777);
    const std::span all(data.data(), data.size());
    // Splits 0 and 3000 leave one part empty, so an empty run must hand its start value back
    // unchanged.
    for (const std::size_t split : {0u, 1u, 255u, 256u, 257u, 1500u, 2999u, 3000u})
        EXPECT_EQ(Crc64(all.subspan(split), Crc64(all.first(split))), Crc64Bytewise(all)) << split;
}

TEST(Crc64, TheChosenFormIsTheCarrylessOneWhereItRuns) {
    EXPECT_EQ(Crc64Chosen(),
              Crc64Runs(Crc64Form::CarrylessMultiply) ? Crc64Form::CarrylessMultiply : Crc64Form::Tables);
    if (!Crc64Runs(Crc64Form::CarrylessMultiply)) {
        EXPECT_THROW((void)Crc64In(Crc64Form::CarrylessMultiply, {}), std::invalid_argument);
    }
}
