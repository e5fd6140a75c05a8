/*
 * Decodes UTF-8 one code point at a time and uses that to replace malformed bytes in a text.
 */
#include "platform/sdk/utf8.h"

#include <cstdint>

namespace sdk {

// `position` must be inside `text`. It moves past the lead byte before anything is checked, so a
// failure consumes one byte and a caller's loop still advances.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& position) {
    const auto lead = static_cast<std::uint8_t>(text[position]);
    const std::size_t start = position++;
    if (lead < 0x80) return lead;
    std::size_t length = 0;
    char32_t code = 0;
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        code = lead & 0x1fu;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        code = lead & 0x0fu;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return std::nullopt;
    }
    if (start + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[start + i]);
        if ((next & 0xc0) != 0x80) return std::nullopt;
        // Each following byte adds six bits: for c3 a9, the lead leaves 3, and 3 << 6 | 0x29 is
        // 0xe9.
        code = (code << 6) | (next & 0x3fu);
    }
    // The smallest code for each length, indexed by it, refuses overlong forms: c0 80 decodes to
    // 0, below 0x80.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
    position = start + length;
    return code;
}

std::string RepairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        if (DecodeUtf8(text, position)) {
            repaired.append(text.substr(start, position - start));
        } else {
            // U+FFFD, once for each byte that fails: a text ending in the cut-off e2 82 gets two.
            repaired += "\xef\xbf\xbd";
        }
    }
    return repaired;
}

} // namespace sdk
