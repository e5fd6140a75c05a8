/*
 * Converts between bytes and base64 by shifting them through a small bit buffer. One encoder
 * serves both alphabets, while the decoder accepts just the URL-safe one.
 */
#include "platform/online/base64.h"

#include <cstdint>

namespace online {
namespace {

std::string Encode(std::string_view bytes, const char (&alphabet)[65]) {
    std::string text;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            text.push_back(alphabet[(buffer >> bits) & 63]);
        }
    }
    // Two or four bits left over are filled up with zeros on the right: "M" is 77, which gives 19
    // (T) and then 16 (Q), so the text is "TQ".
    if (bits > 0) text.push_back(alphabet[(buffer << (6 - bits)) & 63]);
    return text;
}

int UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

} // namespace

std::string EncodeBase64(std::string_view bytes) {
    std::string text = Encode(bytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    while (text.size() % 4) text.push_back('=');
    return text;
}

std::string EncodeBase64Url(std::string_view bytes) {
    return Encode(bytes, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    std::string bytes;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        const int value = UrlValue(c);
        // Padding is refused too, as `=` has no value.
        if (value < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 255));
        }
    }
    // Left-over bits are dropped: "TQ" carries 12, of which the first 8 make "M".
    return bytes;
}

} // namespace online
