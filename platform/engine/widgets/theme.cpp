/*
 * Looks up the font file of each face once, when the default theme is made, and from then on
 * answers from the stored paths.
 */
#include "platform/engine/widgets/theme.h"

namespace engine {

Theme Theme::Default() {
    Theme theme;
    theme.displayFontFile = FindFontFile(FontFace::Display);
    theme.textFontFile = FindFontFile(FontFace::Text);
    theme.textBoldFontFile = FindFontFile(FontFace::TextBold);
    return theme;
}

const std::string& Theme::FontFile(FontFace face) const {
    switch (face) {
    case FontFace::Display:
        return displayFontFile;
    case FontFace::TextBold:
        return textBoldFontFile;
    case FontFace::Text:
        // A value outside the enum also ends at the text font.
        break;
    }
    return textFontFile;
}

} // namespace engine
