#include "client/modes/hud/name_text.h"

#include "platform/engine/gpu/text_layout.h"
#include "platform/kit/utf8.h"

#include <algorithm>
#include <utility>

namespace client {
namespace {

constexpr std::string_view Ellipsis = "\xE2\x80\xA6";

float WidthOf(engine::Font& font, std::string_view text) {
    return engine::MeasureText(font, text, engine::TextOptions{.maxWidth = 0, .markup = false}).x;
}

} // namespace

std::string ElideToWidth(engine::Font& font, std::string_view text, float maxWidth) {
    if (WidthOf(font, text) <= maxWidth + 0.5f) return std::string(text);
    const std::string_view mark = font.HasGlyph(U'\u2026') ? Ellipsis : std::string_view("...");
    if (WidthOf(font, mark) > maxWidth + 0.5f) return {};
    // The ends of the code points, so that a cut never splits one.
    std::vector<std::size_t> ends;
    for (std::size_t at = 0; at < text.size();) {
        (void)kit::DecodeUtf8(text, at);
        ends.push_back(at);
    }
    // The longest leading part that fits with the mark; widths grow with length, so halve the range.
    std::size_t low = 0, high = ends.size();
    while (low < high) {
        const std::size_t count = (low + high + 1) / 2;
        std::string candidate(text.substr(0, ends[count - 1]));
        candidate += mark;
        if (WidthOf(font, candidate) <= maxWidth + 0.5f)
            low = count;
        else
            high = count - 1;
    }
    std::string kept(text.substr(0, low == 0 ? 0 : ends[low - 1]));
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    return kept + std::string(mark);
}

NameText::NameText() {
    wrap = false;
    markup = false;
}

void NameText::Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) {
    wrap = false;
    markup = false;
    const float least = std::max(minFontSize * place.scale, 1.0f);
    shown_ = ElideToWidth(painter.FontFor(face, least, outline), text, place.rect.size.x);
    if (shown_ == text) {
        Text::Draw(painter, place);
        return;
    }
    // The cut text is drawn at the least size it was measured at.
    std::string whole = std::exchange(text, shown_);
    const float size = std::exchange(fontSize, minFontSize);
    Text::Draw(painter, place);
    fontSize = size;
    text = std::move(whole);
}

} // namespace client
