/*
 * Fits a text to a rectangle by laying it out again and again at smaller sizes, then draws the
 * last layout. DrawFittedText works in pixels throughout, so Text::Draw scales its reference units
 * first and keeps the size and extent that come back. LayoutCut is the last resort for a single
 * plain line that is too wide even at the smallest size.
 */
#include "platform/engine/widgets/text.h"

#include "platform/engine/gpu/font.h"
#include "platform/kit/utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

/// The longest head of `text` (whole code points) followed by an ellipsis that is at most `width` wide, laid out.
TextLayout LayoutCut(Font& font, std::string_view text, const TextOptions& options, float width) {
    // Cutting only at these ends keeps a multi-byte code point from being split.
    std::vector<std::size_t> ends; // Byte ends of each code point.
    for (std::size_t at = 0; at < text.size();) {
        kit::DecodeUtf8(text, at);
        ends.push_back(at);
    }
    const auto cut = [&](std::size_t count) {
        return LayoutText(font, std::string(text.substr(0, count ? ends[count - 1] : 0)) + "\u2026", options);
    };
    // Zero code points count as fitting without being measured, so a very narrow rectangle gets
    // the ellipsis alone. The full count is left out because the caller comes here only when the
    // whole text is too wide. With 8 code points of which 5 fit, the search tries 4, 6 and 5 and
    // ends at 5.
    std::size_t low = 0, high = ends.size(); // The answer lies in [low, high).
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        (cut(middle).size.x <= width + 0.5f ? low : high) = middle;
    }
    return cut(low);
}

} // namespace

float DrawFittedText(UiPainter& painter, std::string_view text, FontFace face, float pixelSize, float minPixelSize,
                     const Rect& rect, const TextStyle& style, TextOptions options, VerticalAlign verticalAlign,
                     bool outline, bool ellipsis, glm::vec2* drawnSize) {
    // Cleared before the early return, so that an empty text reports no extent.
    if (drawnSize != nullptr) *drawnSize = glm::vec2(0.0f);
    if (text.empty() || rect.size.x <= 0 || rect.size.y <= 0) return pixelSize;
    // A positive maxWidth only switches wrapping on; the width used is the rectangle's.
    const bool wrap = options.maxWidth > 0;
    float size = std::max(pixelSize, 1.0f);
    TextLayout layout;
    Font* font = nullptr;
    for (;;) {
        font = &painter.FontFor(face, size, outline);
        if (wrap) options.maxWidth = rect.size.x;
        layout = LayoutText(*font, text, options);
        const bool fits = layout.size.x <= rect.size.x + 0.5f && layout.size.y <= rect.size.y + 0.5f;
        if (fits || size <= minPixelSize) break;
        // The maximum lands exactly on minPixelSize, which ends the loop for a text that never
        // fits; that text is then drawn at this size, running over.
        size = std::max(minPixelSize, size * 0.92f);
    }
    if (ellipsis && !wrap && !options.markup && layout.size.x > rect.size.x + 0.5f)
        layout = LayoutCut(*font, text, options, rect.size.x);
    if (drawnSize != nullptr) *drawnSize = layout.size;
    glm::vec2 at = rect.position;
    if (options.align == TextAlign::Centre) at.x += (rect.size.x - layout.size.x) / 2;
    if (options.align == TextAlign::Right) at.x += rect.size.x - layout.size.x;
    const auto lines = static_cast<float>(std::max<std::size_t>(layout.lineWidths.size(), 1));
    const float lineHeight = layout.size.y / lines;
    const auto capHeight = static_cast<float>(font->CapHeight());
    const auto ascent = static_cast<float>(font->Ascent());
    switch (verticalAlign) {
    case VerticalAlign::Top:
        break;
    case VerticalAlign::Middle: {
        const float block = (lines - 1) * lineHeight + capHeight;
        // Centres the span from the top of the first line's capitals to the last baseline, not the
        // line boxes. One line with capitals 14 high, an ascent of 20 and a centre at 50 starts at
        // 37, which puts its baseline at 57 and its capitals from 43 to 57.
        at.y = rect.Centre().y - block / 2 + capHeight - ascent;
        break;
    }
    case VerticalAlign::Bottom:
        at.y += rect.size.y - layout.size.y;
        break;
    }
    painter.GetCanvas().DrawText(*font, layout, at, style);
    return size;
}

void Text::Draw(UiPainter& painter, const WidgetPlace& place) {
    TextStyle style{.colour = colour};
    if (outline) style.outlineColour = {0.09f, 0.05f, 0.16f, 0.95f};
    if (shadow) style.shadowOffset = glm::vec2(0, 2.5f * place.scale);
    TextOptions options{
        .maxWidth = wrap ? place.rect.size.x : 0, .markup = markup, .align = align, .lineSpacing = lineSpacing};
    drawnPixelSize_ = DrawFittedText(painter, text, face, fontSize * place.scale, minFontSize * place.scale, place.rect,
                                     style, options, verticalAlign, outline, ellipsis, &drawnSize_);
}

} // namespace engine
