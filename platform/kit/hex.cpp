/*
 * Writes the high four bits of a byte before the low four, so 0x3a becomes "3a"; empty input gives
 * an empty string.
 */
#include "platform/kit/hex.h"

namespace kit {

std::string ToHex(std::span<const std::byte> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::byte b : bytes) {
        text.push_back(digits[std::to_integer<unsigned>(b) >> 4]);
        text.push_back(digits[std::to_integer<unsigned>(b) & 0x0f]);
    }
    return text;
}

} // namespace kit
