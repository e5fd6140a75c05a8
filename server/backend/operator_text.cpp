/*
 * Turns arbitrary bytes into printable text by walking them from the front. Each pass copies or
 * escapes at least one byte and cuts it off, so the loop ends on any input; SequenceLength decides
 * whether bytes from 0x80 up may pass unchanged.
 */
#include "server/backend/operator_text.h"

#include <cstdint>

namespace server {

namespace {

// A newline, byte 0x0a, becomes the four characters \x0a.
void Escape(std::string& out, unsigned char byte) {
    constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

/// The length of the well-formed UTF-8 sequence at the start of `text`, 0 when it is not one.
std::size_t SequenceLength(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t point = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only points past
    // U+10FFFF, so neither group is accepted.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        point = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        point = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        point = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) return 0;
        // For 0xc3 0xa9 the lead leaves 3, and 3 shifted by six bits with 0x29 added gives 0xe9.
        point = (point << 6) | (next & 0x3f);
    }
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool surrogate = point >= 0xd800 && point <= 0xdfff;
    if (overlong || surrogate || point > 0x10ffff) return 0;
    // C1 controls (U+0080 to U+009F) act as escapes on some terminals.
    if (point >= 0x80 && point <= 0x9f) return 0;
    return length;
}

} // namespace

std::string OperatorText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text[0]);
        // Doubled so that a typed \x0a cannot be taken for an escaped newline.
        if (byte == '\\') {
            out += "\\\\";
            text.remove_prefix(1);
        } else if (byte >= 0x20 && byte < 0x7f) {
            out += static_cast<char>(byte);
            text.remove_prefix(1);
        } else if (const auto length = byte >= 0x80 ? SequenceLength(text) : 0; length > 0) {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        } else if (byte == 0xc2 && text.size() >= 2 && (static_cast<unsigned char>(text[1]) & 0xe0) == 0x80) {
            // A C1 control's two bytes go out as one escaped pair.
            Escape(out, byte);
            Escape(out, static_cast<unsigned char>(text[1]));
            text.remove_prefix(2);
        } else {
            // Only this one byte is given up, so a valid character right after a broken sequence
            // still comes through.
            Escape(out, byte);
            text.remove_prefix(1);
        }
    }
    return out;
}

} // namespace server
