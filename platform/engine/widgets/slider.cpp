/*
 * Turns a pointer position into a value and a value back into a knob position, both along the same
 * inset track, so that without rounding the knob lands under the pointer that picked it. A press
 * and a drag share one path: Pick measures against the rectangle of the last layout, and SetValue
 * stores the result before it tells any listener. Draw only reads the state.
 */
#include "platform/engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float newValue, bool notify) {
    // A drag that stays on the same whole step ends here, so listeners hear of a change once.
    if (newValue == value) return;
    value = newValue;
    if (!notify) return;
    changed.Raise(value);
    RunActions(onChanged, *this);
}

float Slider::DrawnFraction() const {
    // This also keeps the division below from meeting a zero range.
    if (maxValue <= minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

Rect Slider::Track(const Rect& rect) const {
    const float knob = rect.size.y;
    // Half a knob stays free at each end, so the knob reaches both ends without leaving the
    // rectangle: 200 wide and 20 high gives a track from 10 to 190. The floor of 1 keeps the
    // division in ValueAt defined.
    return {rect.position + glm::vec2(knob / 2, 0), {std::max(rect.size.x - knob, 1.0f), rect.size.y}};
}

float Slider::ValueAt(float x, const Rect& rect) const {
    const Rect track = Track(rect);
    const float fraction = std::clamp((x - track.position.x) / track.size.x, 0.0f, 1.0f);
    float picked = minValue + (maxValue - minValue) * fraction;
    if (integerSteps) picked = std::round(picked);
    // The bounds are put in order first, since std::clamp needs the low one first and maxValue may
    // lie below minValue.
    return std::clamp(picked, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::Pick(glm::vec2 point) {
    if (interactable) SetValue(ValueAt(point.x, LaidOut()));
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Pick(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
    Pick(event.position);
}

void Slider::Draw(UiPainter& painter, const WidgetPlace& place) {
    const Palette& colours = painter.Colours();
    const bool enabled = interactable && place.interactable;
    Canvas& canvas = painter.GetCanvas();
    const Rect track = Track(place.rect);
    const float height = std::max(place.rect.size.y * 0.32f, 4.0f);
    const float middle = place.rect.Centre().y;
    const Rect groove{{place.rect.position.x + height / 2, middle - height / 2}, {place.rect.size.x - height, height}};
    canvas.DrawRoundedRect(groove, height / 2, colours.surfaceSunken);
    const float x = track.position.x + track.size.x * DrawnFraction();
    canvas.DrawRoundedRect({groove.position, {x - groove.position.x, height}}, height / 2,
                           enabled ? colours.accent : colours.disabled);
    const float knob = place.rect.size.y;
    const Rect knobRect{{x - knob / 2, middle - knob / 2}, {knob, knob}};
    canvas.DrawRoundedRect({knobRect.position + glm::vec2(0, 2 * place.scale), knobRect.size}, knob / 2, colours.shadow,
                           {.softness = 5 * place.scale});
    canvas.DrawRoundedRect(knobRect, knob / 2, enabled ? glm::vec4(1) : colours.disabledText);
    canvas.DrawRoundedRect({knobRect.position + glm::vec2(knob * 0.3f), glm::vec2(knob * 0.4f)}, knob * 0.2f,
                           enabled ? colours.accent : colours.disabled);
}

} // namespace engine
