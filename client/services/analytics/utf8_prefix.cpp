/*
 * Walks the text one sequence at a time: the lead byte gives the expected length, and only
 * continuation bytes actually present are taken.
 */
#include "client/services/analytics/utf8_prefix.h"

namespace client {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80u) return 1;
    if ((lead & 0xE0u) == 0xC0u) return 2;
    if ((lead & 0xF0u) == 0xE0u) return 3;
    if ((lead & 0xF8u) == 0xF0u) return 4;
    // A stray continuation byte or invalid lead has length 1, so the walk still advances.
    return 1;
}

} // namespace

std::string Utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    std::size_t at = 0;
    for (std::size_t count = 0; count < maxCharacters && at < text.size(); ++count) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        std::size_t next = at + 1;
        // The bytes C3 A9 are taken together as one character; in C3 61 the loop stops at once and
        // C3 counts alone.
        while (next < text.size() && next < at + length && IsContinuation(static_cast<unsigned char>(text[next])))
            ++next;
        at = next;
    }
    return std::string(text.substr(0, at));
}

} // namespace client
