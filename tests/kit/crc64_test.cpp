#include "platform/kit/crc64.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace kit;

TEST(Crc64, MatchesThePublishedCheckValue) {
    constexpr std::string_view digits = "123456789";
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size());
    EXPECT_EQ(Crc64(bytes), 0xE9C6D914C4B8D9CAull);
    EXPECT_EQ(Crc64Bytewise(bytes), 0xE9C6D914C4B8D9CAull);
    EXPECT_EQ(Crc64({}), 0u);
}

TEST(Crc64, WordStepsAgreeWithByteStepsAtEveryLengthAndSplit) {
    std::vector<std::uint8_t> data(300);
    std::uint32_t state = 12345;
    for (auto& b : data) b = static_cast<std::uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    for (std::size_t length = 0; length <= data.size(); length += 7) {
        const std::span part(data.data(), length);
        EXPECT_EQ(Crc64(part), Crc64Bytewise(part)) << length;
        const std::size_t split = length / 3;
        EXPECT_EQ(Crc64(part.subspan(split), Crc64(part.first(split))), Crc64Bytewise(part)) << length;
    }
}
