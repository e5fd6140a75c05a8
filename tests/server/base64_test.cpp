/*
 * Checks the encoders and the URL decoder against fixed pairs, then checks that the decoder yields
 * no value for malformed text.
 */
#include "platform/online/base64.h"

#include <gtest/gtest.h>

#include <utility>

using namespace online;

TEST(Base64, EncodesBothAlphabetsAndPadsOnlyTheStandardOne) {
    // The bytes fb ff split into the six-bit values 62, 63 and 60; the alphabets differ only at 62
    // and 63, hence "+/8=" against "-_8".
    const std::pair<std::string, std::pair<std::string, std::string>> cases[] = {
        {"", {"", ""}},
        {"f", {"Zg==", "Zg"}},
        {"fo", {"Zm8=", "Zm8"}},
        {"foo", {"Zm9v", "Zm9v"}},
        {"\xfb\xff", {"+/8=", "-_8"}},
    };
    for (const auto& [bytes, texts] : cases) {
        EXPECT_EQ(EncodeBase64(bytes), texts.first) << bytes;
        EXPECT_EQ(EncodeBase64Url(bytes), texts.second) << bytes;
        EXPECT_EQ(DecodeBase64Url(texts.second), bytes) << texts.second;
    }
}

TEST(Base64, UrlDecodingRefusesCharactersOutsideItsAlphabet) {
    // Each text is refused whole: "Zm9v=" gives nullopt, not "foo", although its first four
    // characters decode.
    for (const std::string text : {"Zm9v=", "+/8", "Zm 9v", "Zm9v\n"})
        EXPECT_EQ(DecodeBase64Url(text), std::nullopt) << text;
}
