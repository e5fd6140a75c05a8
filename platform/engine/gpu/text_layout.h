#pragma once

#include "platform/engine/gpu/font.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlign : std::uint8_t { Left, Centre, Right };

struct TextOptions {
    float maxWidth = 0; ///< Pixels; lines wrap at spaces (or inside a word too long) beyond it. 0: no wrap.
    bool markup = true; ///< Off for text a player typed: tags then show as written.
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1; ///< Multiplies the font's line height.
};

/// One glyph placed: its pen position on the baseline, in pixels from the layout's top left.
struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::vec2 pen{};
    std::optional<glm::vec4> colour = std::nullopt; ///< From markup; empty for the text's own colour.
};

/// Text broken into lines and placed glyph by glyph, ready to draw, with the box it fills.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{}; ///< Widest line by the lines' height, in pixels.
    std::vector<float> lineWidths;
};

/// Lays UTF-8 `text` out in `font`. Spaces at the ends of wrapped lines take no room; "\n" breaks a line.
TextLayout LayoutText(Font& font, std::string_view text, const TextOptions& options = {});

/// The size in pixels that `text` takes when laid out with `options`.
glm::vec2 MeasureText(Font& font, std::string_view text, const TextOptions& options = {});

} // namespace engine
