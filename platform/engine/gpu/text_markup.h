#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A stretch of text in one colour; no colour means the text's own.
struct TextRun {
    std::u32string text = {};
    std::optional<glm::vec4> colour = std::nullopt;
};

/// Splits UTF-8 text into runs by colour tags: "<color=#rgb>", "#rgba", "#rrggbb" or "#rrggbbaa", closed by
/// "</color>", nesting. With `markup` off (text a player typed), or for a tag that is not one of these, the
/// text stays exactly as written; a missing "</color>" colours to the end.
std::vector<TextRun> ParseMarkup(std::string_view text, bool markup);

/// The colour of "#rgb", "#rgba", "#rrggbb" or "#rrggbbaa", or nothing for anything else.
std::optional<glm::vec4> ParseHexColour(std::string_view text);

} // namespace engine
