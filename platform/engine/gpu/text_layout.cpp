/*
 * Turns text into glyph positions in two passes. The first cuts the parsed runs into paragraphs at
 * line feeds and wraps each into lines; the second measures those lines, takes the widest as the
 * box and places the glyphs. Measuring and placing add up kerning and advances in the same way, so
 * the two must change together.
 */
#include "platform/engine/gpu/text_layout.h"

#include "platform/engine/gpu/text_markup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Character {
    char32_t codepoint;
    std::optional<glm::vec4> colour;
};

struct Line {
    std::vector<Character> characters;
};

float Width(Font& font, const std::vector<Character>& characters, std::size_t begin, std::size_t end) {
    float width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        if (i > begin) width += font.Kerning(characters[i - 1].codepoint, characters[i].codepoint);
        width += font.Advance(characters[i].codepoint);
    }
    return width;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

/// Breaks one paragraph (no line breaks inside) into lines no wider than `maxWidth`.
void Wrap(Font& font, const std::vector<Character>& paragraph, float maxWidth, std::vector<Line>& lines) {
    // An empty paragraph has width 0 and leaves here as an empty line, which is how blank lines
    // keep their height. Text that fits also keeps its trailing spaces.
    if (maxWidth <= 0 || Width(font, paragraph, 0, paragraph.size()) <= maxWidth) {
        lines.push_back({paragraph});
        return;
    }
    std::size_t start = 0;
    while (start < paragraph.size()) {
        while (start < paragraph.size() && IsSpace(paragraph[start].codepoint) && start > 0) ++start;
        std::size_t end = start, lastBreak = start;
        while (end < paragraph.size()) {
            // The test on `end` lets a line take its first character even when that alone is too
            // wide; without it `start` would not advance and the outer loop would never finish.
            if (Width(font, paragraph, start, end + 1) > maxWidth && end > start) break;
            ++end;
            if (end < paragraph.size() && IsSpace(paragraph[end].codepoint)) lastBreak = end;
        }
        // With one unit a character and room for 4, "ab cd" stops at `end` 4 with `lastBreak` 2,
        // so the lines are "ab" and "cd".
        if (end < paragraph.size() && lastBreak > start) end = lastBreak; // break at the last space that fits
        std::size_t trimmed = end;
        while (trimmed > start && IsSpace(paragraph[trimmed - 1].codepoint)) --trimmed;
        lines.push_back({{paragraph.begin() + static_cast<std::ptrdiff_t>(start),
                          paragraph.begin() + static_cast<std::ptrdiff_t>(trimmed)}});
        start = end;
        while (start < paragraph.size() && IsSpace(paragraph[start].codepoint)) ++start;
    }
}

} // namespace

TextLayout LayoutText(Font& font, std::string_view text, const TextOptions& options) {
    std::vector<Line> lines;
    std::vector<Character> paragraph;
    for (const TextRun& run : ParseMarkup(text, options.markup)) {
        for (const char32_t c : run.text) {
            if (c == U'\n') {
                Wrap(font, paragraph, options.maxWidth, lines);
                paragraph.clear();
            } else if (c != U'\r') {
                paragraph.push_back({c, run.colour});
            }
        }
    }
    // The last paragraph has no line feed after it. Empty text therefore still gives one line, and
    // "a\n" gives two.
    Wrap(font, paragraph, options.maxWidth, lines);

    TextLayout layout;
    const float lineHeight = std::round(static_cast<float>(font.LineHeight()) * options.lineSpacing);
    for (const Line& line : lines) layout.lineWidths.push_back(Width(font, line.characters, 0, line.characters.size()));
    for (const float width : layout.lineWidths) layout.size.x = std::max(layout.size.x, width);
    layout.size.y = lineHeight * static_cast<float>(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float slack = layout.size.x - layout.lineWidths[l];
        // Lines align within the widest line, not within `maxWidth`: a line of 60 beside one of
        // 100 starts at 0, 20 or 40.
        float x = options.align == TextAlign::Left ? 0 : options.align == TextAlign::Centre ? slack / 2 : slack;
        const float baseline = lineHeight * static_cast<float>(l) + static_cast<float>(font.Ascent());
        const std::vector<Character>& characters = lines[l].characters;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (i > 0) x += font.Kerning(characters[i - 1].codepoint, characters[i].codepoint);
            // Only the stored pen is rounded; `x` keeps its fraction, so rounding errors do not
            // add up along the line.
            layout.glyphs.push_back({characters[i].codepoint, {std::round(x), baseline}, characters[i].colour});
            x += font.Advance(characters[i].codepoint);
        }
    }
    return layout;
}

glm::vec2 MeasureText(Font& font, std::string_view text, const TextOptions& options) {
    return LayoutText(font, text, options).size;
}

} // namespace engine
