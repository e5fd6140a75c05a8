#pragma once

#include <string>

namespace engine {

/// The two faces of the interface's theme.
enum class FontFace : std::uint8_t {
    Display, ///< Titles, buttons and numbers: a round geometric sans.
    Text,    ///< Body text, names and chat.
    TextBold,
};

/// The installed file of `face`: the first of the theme's choices that exists, each from a Debian font
/// package. Throws std::runtime_error naming the packages when none is installed.
std::string FindFontFile(FontFace face);

} // namespace engine
