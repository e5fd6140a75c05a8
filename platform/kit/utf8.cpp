/*
 * Decodes UTF-8 from untrusted text without ever failing as a whole. One reader judges a single
 * sequence, and the callers differ in how far they move past a malformed one. Each step consumes
 * at least one byte, so the loops end.
 */
#include "platform/kit/utf8.h"

#include <cstdint>

namespace kit {
namespace {

constexpr char32_t Replacement = 0xFFFD;

/// The code point of the sequence at `start`, if valid, and how many bytes it spans: its lead and the
/// continuation bytes that follow, at most as many as the lead announces.
struct Sequence {
    std::optional<char32_t> code;
    std::size_t length = 1;
};

// `start` must lie inside `text`, since the lead byte is read unchecked. A sequence that breaks
// off reports the bytes taken so far: E2 82 41 gives no code and length 2.
Sequence ReadSequence(std::string_view text, std::size_t start) {
    const auto lead = static_cast<std::uint8_t>(text[start]);
    if (lead < 0x80) return {lead, 1};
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
        return {std::nullopt, 1};
    }
    std::size_t taken = 1;
    for (; taken < length && start + taken < text.size(); ++taken) {
        const auto next = static_cast<std::uint8_t>(text[start + taken]);
        if ((next & 0xc0) != 0x80) break;
        code = (code << 6) | (next & 0x3fu);
    }
    // Indexed by length, this rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two
    // bytes must reach.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid =
        taken == length && code >= smallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return {valid ? std::optional(code) : std::nullopt, taken};
}

} // namespace

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& position) {
    const Sequence sequence = ReadSequence(text, position);
    // A malformed sequence moves on by one byte, not by its length, so E2 82 41 repairs to two
    // replacements and "A", where the whole-text decoder gives one replacement and "A".
    position += sequence.code ? sequence.length : 1;
    return sequence.code;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    decoded.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const Sequence sequence = ReadSequence(text, position);
        decoded.push_back(sequence.code.value_or(Replacement));
        position += sequence.length;
    }
    return decoded;
}

std::string RepairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t start = position;
        if (DecodeUtf8(text, position)) {
            repaired.append(text.substr(start, position - start));
        } else {
            repaired += "\xef\xbf\xbd";
        }
    }
    return repaired;
}

} // namespace kit
