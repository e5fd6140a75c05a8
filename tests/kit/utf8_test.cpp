/*
 * Pins down how malformed UTF-8 is handled, which differs by function: decoding a whole string,
 * repairing a string, and decoding one character at a position that the call moves on.
 */
#include "platform/kit/utf8.h"

#include <gtest/gtest.h>

#include <utility>

using namespace kit;

TEST(Utf8, DecodesAndReplacesWhatIsMalformed) {
    // A broken sequence yields one U+FFFD however many bytes it had. The literals are split
    // because a hex escape would swallow a following b as another digit.
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u20AC\U0001F600"},
        {"\xC0\xAF", U"\uFFFD"},     // overlong slash
        {"\xED\xA0\x80", U"\uFFFD"}, // surrogate
        {"a\xE2\x82", U"a\uFFFD"},   // cut short at the end
        {"\xFF"
         "b",
         U"\uFFFDb"},
        {"\xE2\x82"
         "x",
         U"\uFFFDx"}, // cut short before a plain byte
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DecodeUtf8(text), expected) << text;
}

TEST(Utf8, RepairReplacesEachByteThatStartsNoSequence) {
    // Here each bad byte gets its own EF BF BD, so the two bytes C0 AF become six.
    const std::pair<std::string, std::string> cases[] = {
        {"abc", "abc"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // overlong: the lead, then a stray continuation
        {"a\xE2\x82", "a\xEF\xBF\xBD\xEF\xBF\xBD"},               // cut short at the end
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // surrogate
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(RepairUtf8(text), expected) << text;
}

TEST(Utf8, StepsPastOneByteOnAMalformedSequence) {
    // E2 and 82 each fail and advance by one, so the x after them survives.
    const std::string text = "\xE2\x82x\xC3\xA9";
    std::size_t position = 0;
    EXPECT_EQ(DecodeUtf8(text, position), std::nullopt);
    EXPECT_EQ(position, 1u);
    EXPECT_EQ(DecodeUtf8(text, position), std::nullopt);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(DecodeUtf8(text, position), U'x');
    EXPECT_EQ(DecodeUtf8(text, position), U'\u00E9');
    EXPECT_EQ(position, text.size());
}
