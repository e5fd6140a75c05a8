/*
 * Decodes UTF-8 to code points in one pass, replacing malformed input with U+FFFD instead of
 * failing.
 */
#include "platform/engine/render/utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view text) {
    constexpr char32_t replacement = 0xFFFD;
    std::u32string decoded;
    // Each code point takes at least one byte, so this is enough for any input.
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t value = 0;
        if (lead < 0x80) {
            length = 1;
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            value = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            value = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            value = lead & 0x07;
        } else {
            // A stray continuation byte or an impossible lead costs one byte.
            decoded.push_back(replacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops before the first byte that doesn't continue the sequence, so C3 41 gives U+FFFD
        // and then `A`.
        while (taken < length && i + static_cast<std::size_t>(taken) < text.size() &&
               (static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]) & 0xC0) == 0x80) {
            value = (value << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(taken)]) & 0x3F);
            ++taken;
        }
        i += static_cast<std::size_t>(taken);
        // Smallest value per length, to refuse overlong forms: C0 80 decodes to 0, below 0x80. E2
        // 82 AC gives 0x20AC and passes.
        constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool valid =
            taken == length && value >= least[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
        decoded.push_back(valid ? value : replacement);
    }
    return decoded;
}

} // namespace engine
