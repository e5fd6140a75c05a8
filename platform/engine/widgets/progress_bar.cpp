/*
 * Draws a groove, then a fill sized by `FilledFraction`, then a pale shine over the fill.
 */
#include "platform/engine/widgets/progress_bar.h"

#include <algorithm>

namespace engine {

// The early return avoids dividing by zero; 30 out of 40 gives 0.75, and 50 out of 40 gives 1.
float ProgressBar::FilledFraction() const {
    if (maxValue <= 0) return 0;
    return std::clamp(value / maxValue, 0.0f, 1.0f);
}

void ProgressBar::Draw(UiPainter& painter, const WidgetPlace& place) {
    const Palette& colours = painter.Colours();
    Canvas& canvas = painter.GetCanvas();
    const Rect& rect = place.rect;
    const float radius = rect.size.y / 2;
    canvas.DrawRoundedRect(rect, radius, colours.surfaceSunken);
    canvas.DrawRoundedRect(rect, radius, colours.border, {.borderWidth = std::max(place.scale, 1.0f)});
    // A bar 20 pixels high gets an inset of 3.6. The minimum of 2 uses up a bar of 4 pixels or
    // less, which then shows its groove without a fill.
    const float inset = std::max(rect.size.y * 0.18f, 2.0f);
    const Rect inner{rect.position + glm::vec2(inset), rect.size - glm::vec2(2 * inset)};
    const float width = inner.size.x * FilledFraction();
    if (width <= 0 || inner.size.y <= 0) return;
    // A sliver narrower than the bar is high is drawn as a shorter pill, so its ends stay round.
    const float height = std::min(inner.size.y, width);
    const Rect fill{{inner.position.x, inner.Centre().y - height / 2}, {width, height}};
    canvas.DrawRoundedRect(fill, height / 2, colours.accent,
                           {.bottomColour = colours.accent * glm::vec4(0.7f, 0.7f, 0.7f, 1)});
    // Inset by a quarter of the fill's height at each end to stay clear of the round caps.
    const Rect shine{fill.position + glm::vec2(height * 0.25f, height * 0.12f),
                     {std::max(width - height * 0.5f, 0.0f), height * 0.3f}};
    if (shine.size.x > 0) canvas.DrawRoundedRect(shine, shine.size.y / 2, glm::vec4(1, 1, 1, 0.28f));
}

} // namespace engine
