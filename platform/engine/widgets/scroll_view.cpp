/*
 * Keeps a scroll offset in range and draws the vertical scrollbar. Wheel, drag and new extents all
 * pass through `ScrollTo`, which clamps against the sizes last given to `SetExtent`.
 */
#include "platform/engine/widgets/scroll_view.h"

#include <algorithm>

namespace engine {

void ScrollView::SetExtent(glm::vec2 view, glm::vec2 content, float scale) {
    view_ = view;
    scale_ = scale;
    content_ = content;
    // Runs after the sizes are stored, so content that has shrunk pulls the offset back into
    // range.
    ScrollTo(offset);
}

glm::vec2 ScrollView::MaxOffset() const {
    return glm::max(content_ - view_, glm::vec2(0));
}

void ScrollView::ScrollTo(glm::vec2 newOffset) {
    const glm::vec2 reach = MaxOffset();
    offset.x = horizontal ? std::clamp(newOffset.x, 0.0f, reach.x) : 0.0f;
    offset.y = vertical ? std::clamp(newOffset.y, 0.0f, reach.y) : 0.0f;
}

void ScrollView::OnScroll(glm::vec2 notches) {
    ScrollTo(offset + glm::vec2(-notches.x, -notches.y) * wheelStep);
}

void ScrollView::OnDrag(const PointerEvent& event) {
    // Subtracting makes the content follow the pointer; dividing by the scale turns pixels into
    // units.
    ScrollTo(offset - event.delta / std::max(scale_, 1e-6f));
}

void ScrollView::Draw(UiPainter& painter, const WidgetPlace& place) {
    if (!showScrollbar || !vertical || content_.y <= view_.y + 0.5f || content_.y <= 0) return;
    const float width = 6 * place.scale;
    const float inset = 4 * place.scale;
    const float track = place.rect.size.y - 2 * inset;
    // A view of 300 over content of 900 gives a thumb a third of the track long, but at least 24
    // units.
    const float length = std::max(track * view_.y / content_.y, 24 * place.scale);
    const float travel = track - length;
    const float at = MaxOffset().y > 0 ? offset.y / MaxOffset().y : 0;
    const Rect bar{
        {place.rect.position.x + place.rect.size.x - width - inset, place.rect.position.y + inset + travel * at},
        {width, length}};
    painter.GetCanvas().DrawRoundedRect(bar, width / 2, {1, 1, 1, 0.28f});
}

} // namespace engine
