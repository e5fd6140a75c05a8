/*
 * Draws a circular progress ring and drives it: the indicator passes a tint and a ratio to its
 * slider, and a gauge used as that slider paints them on its next draw.
 */
#include "client/match/views/circle_fill_indicator.h"

#include "platform/engine/gpu/canvas.h"
#include "platform/engine/scene/object.h"

#include <algorithm>

namespace client {

void RingGauge::Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) {
    engine::Canvas& canvas = painter.GetCanvas();
    // The shorter side sets the diameter, so a 60 by 40 place gets a centred circle 40 wide.
    const float diameter = std::min(place.rect.size.x, place.rect.size.y);
    const engine::Rect ring{place.rect.Centre() - glm::vec2(diameter / 2), {diameter, diameter}};
    canvas.DrawRoundedRect(ring, diameter / 2, {0.1f, 0.08f, 0.14f, 0.7f});
    canvas.DrawRadialFill(nullptr, ring, DrawnFraction(), fill);
}

void CircleFillIndicator::SetColor(glm::vec4 color) {
    for (const auto& graphic : colorable)
        if (engine::ImageView* image = graphic.Get()) image->colour = color;
    if (auto* ring = dynamic_cast<RingGauge*>(slider.Get())) ring->fill = color;
}

void CircleFillIndicator::SetFillRatio(std::optional<float> ratio) {
    GetObject().SetActive(ratio.has_value());
    // Dereferencing gives a plain float, which picks the other overload; passing the optional on
    // would recurse without end.
    if (ratio) SetFillRatio(*ratio);
}

void CircleFillIndicator::SetFillRatio(float ratio) {
    engine::Slider* ring = slider.Get();
    if (ring == nullptr) return;
    ring->SetValue(ratio, false);
    ring->maxValue = 1;
}

} // namespace client
