/*
 * Turns anchors, pivot, offset and size into a pixel rectangle.
 */
#include "platform/engine/widgets/rect_transform.h"

namespace engine {

Rect RectTransform::Place(const Rect& parent, float scale) const {
    const glm::vec2 low = parent.position + parent.size * anchorMin;
    const glm::vec2 high = parent.position + parent.size * anchorMax;
    const glm::vec2 extent = high - low + size * scale;
    const glm::vec2 anchorPoint = low + (high - low) * pivot;
    const glm::vec2 pivotPoint = anchorPoint + offset * scale;
    return {pivotPoint - extent * pivot, extent};
}

// The negative `size` shrinks the anchors' span: an inset of 10 in a parent 400 wide gives 380,
// from 10 to 390.
void RectTransform::Stretch(float inset) {
    anchorMin = glm::vec2(0);
    anchorMax = glm::vec2(1);
    pivot = glm::vec2(0.5f);
    offset = glm::vec2(0);
    size = glm::vec2(-2 * inset);
}

} // namespace engine
