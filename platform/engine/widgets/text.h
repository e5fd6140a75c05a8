#pragma once

#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/text_layout.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>

#include <string>

namespace engine {

BOOST_DESCRIBE_ENUM(FontFace, Display, Text, TextBold)
BOOST_DESCRIBE_ENUM(TextAlign, Left, Centre, Right)
enum class VerticalAlign : std::uint8_t { Top, Middle, Bottom };
BOOST_DESCRIBE_ENUM(VerticalAlign, Top, Middle, Bottom)

/// UTF-8 text in its rectangle: wrapped at its width, aligned both ways, and shrunk (down to `minFontSize`)
/// until it fits, so that no label is clipped or runs over its neighbours in any language or window. Colour
/// tags work while `markup` is on; turn it off for anything a player typed. Lets pointers through by default.
class Text : public Widget {
public:
    Text() { blocksPointers = false; }

    std::string text;
    FontFace face = FontFace::Text;
    float fontSize = 24;    ///< Reference units.
    float minFontSize = 12; ///< Reference units.
    glm::vec4 colour{0.98f, 0.96f, 1, 1};
    TextAlign align = TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    bool wrap = true;
    bool markup = true;
    bool outline = false; ///< A dark stroke, for titles over pictures.
    bool shadow = false;
    float lineSpacing = 1;
    /// A line without wrapping or markup that is still too wide at `minFontSize` ends in "…" where it is cut.
    bool ellipsis = false;

    /// The pixel size it was drawn at last, after shrinking to fit.
    float DrawnPixelSize() const { return drawnPixelSize_; }
    /// The extent in pixels of the lines as last drawn; zero before the first draw and for an empty text.
    glm::vec2 DrawnSize() const { return drawnSize_; }
    void Draw(UiPainter& painter, const WidgetPlace& place) override;

    BOOST_DESCRIBE_CLASS(Text, (Widget),
                         (text, face, fontSize, minFontSize, colour, align, verticalAlign, wrap, markup, outline,
                          shadow, lineSpacing, ellipsis),
                         (), ())

private:
    float drawnPixelSize_ = 0;
    glm::vec2 drawnSize_{0.0f};
};

/// Lays `text` out to fit `rect` in `face`, shrinking from `pixelSize` to no less than `minPixelSize`, and
/// draws it aligned; gives the pixel size used, and the lines' extent in pixels through `drawnSize`. With
/// `ellipsis`, one line of plain text still too wide at the smallest size is cut and ends in "…". Shared by the
/// widgets that show text.
float DrawFittedText(UiPainter& painter, std::string_view text, FontFace face, float pixelSize, float minPixelSize,
                     const Rect& rect, const TextStyle& style, TextOptions options, VerticalAlign verticalAlign,
                     bool outline = false, bool ellipsis = false, glm::vec2* drawnSize = nullptr);

} // namespace engine
