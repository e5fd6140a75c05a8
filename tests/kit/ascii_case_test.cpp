/*
 * Lowercases a table of strings, in which the characters just outside A to Z and the bytes above
 * 127 must come back unchanged.
 */
#include "platform/kit/ascii_case.h"

#include <gtest/gtest.h>

#include <utility>

TEST(AsciiCase, LowersOnlyTheLettersAToZ) {
    const std::pair<std::string, std::string> cases[] = {
        {"Tarvick_99", "tarvick_99"},
        {"TRUE", "true"},
        {"@[`{", "@[`{"},
        {"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\x89"}, // the capital E acute stays as it is
        {"", ""},
    };
    for (const auto& [text, lower] : cases) EXPECT_EQ(kit::AsciiLowercase(text), lower) << text;
}
