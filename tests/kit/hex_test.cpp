/*
 * Checks that bytes become lower-case hex in order, keeping leading zeros, and that no bytes give
 * empty text.
 */
#include "platform/kit/hex.h"

#include <gtest/gtest.h>

#include <array>

TEST(Hex, WritesTwoLowerCaseDigitsAByteInOrder) {
    const std::array bytes{std::byte{0x00}, std::byte{0x0f}, std::byte{0xa5}, std::byte{0xff}};
    EXPECT_EQ(kit::ToHex(bytes), "000fa5ff");
    EXPECT_EQ(kit::ToHex({}), "");
}
