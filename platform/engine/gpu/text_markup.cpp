/*
 * Walks the text byte by byte, gathering plain bytes in a pending buffer while a stack holds the
 * colours of the open tags. A recognised tag flushes the buffer as a run in the colour on top and
 * then changes the stack; anything else is kept as text.
 */
#include "platform/engine/gpu/text_markup.h"

#include "platform/kit/utf8.h"

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

constexpr std::string_view OpenTag = "<color=";
constexpr std::string_view CloseTag = "</color>";

} // namespace

std::optional<glm::vec4> ParseHexColour(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8) return std::nullopt;
    const bool shortForm = text.size() <= 4;
    const std::size_t channels = shortForm ? text.size() : text.size() / 2;
    // Alpha stays 1 when the text gives only three channels.
    glm::vec4 colour{1, 1, 1, 1};
    for (std::size_t c = 0; c < channels; ++c) {
        int value = 0;
        if (shortForm) {
            const auto digit = HexDigit(text[c]);
            if (!digit) return std::nullopt;
            // Times 17 repeats the digit in both halves of the byte: f gives 15 * 17 = 255, and 8
            // gives 136, the same as 88 in the long form.
            value = *digit * 17;
        } else {
            const auto high = HexDigit(text[c * 2]), low = HexDigit(text[c * 2 + 1]);
            if (!high || !low) return std::nullopt;
            value = *high * 16 + *low;
        }
        colour[static_cast<glm::length_t>(c)] = static_cast<float>(value) / 255;
    }
    return colour;
}

std::vector<TextRun> ParseMarkup(std::string_view text, bool markup) {
    std::vector<TextRun> runs;
    std::vector<glm::vec4> stack;
    std::string pending;
    const auto flush = [&] {
        if (pending.empty()) return;
        runs.push_back({kit::DecodeUtf8(pending), stack.empty() ? std::nullopt : std::optional(stack.back())});
        pending.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.starts_with(CloseTag) && !stack.empty()) {
                // Flushing comes before the pop, because `flush` reads the colour from the top of
                // the stack.
                flush();
                stack.pop_back();
                i += CloseTag.size();
                continue;
            }
            const std::size_t end = rest.find('>');
            if (rest.starts_with(OpenTag) && end != std::string_view::npos) {
                if (const auto colour = ParseHexColour(rest.substr(OpenTag.size(), end - OpenTag.size()))) {
                    flush();
                    stack.push_back(*colour);
                    i += end + 1;
                    continue;
                }
            }
        }
        // Also reached by a closing tag with nothing open and by a colour that fails to parse.
        // Bytes of a longer UTF-8 sequence are never '<', so no character is split between runs.
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

} // namespace engine
