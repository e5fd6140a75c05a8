/*
 * Keeps the switch's state apart from the knob's drawn place: a click changes the state at once
 * and reports it, while Update moves the knob after it frame by frame. Draw blends the fill colour
 * and places the knob from that one eased number.
 */
#include "platform/engine/widgets/toggle.h"

#include "platform/engine/world.h"

#include <algorithm>

namespace engine {

void Toggle::SetOn(bool value, bool notify) {
    if (value == on) return;
    on = value;
    if (!notify) return;
    changed.Raise(on);
    RunActions(onChanged, *this);
}

void Toggle::Update() {
    const float target = on ? 1.0f : 0.0f;
    // The first update jumps to the state, so a switch that starts on does not slide there.
    if (knob_ < 0) knob_ = target;
    // Eight widths a second makes a full slide take an eighth of a second; the limits below stop
    // the knob at its target.
    const float step = GetWorld().Clock().unscaledDeltaTime * 8;
    knob_ = knob_ < target ? std::min(target, knob_ + step) : std::max(target, knob_ - step);
}

void Toggle::Draw(UiPainter& painter, const WidgetPlace& place) {
    const float knob = knob_ < 0 ? (on ? 1.0f : 0.0f) : knob_;
    const Palette& colours = painter.Colours();
    const bool enabled = interactable && place.interactable;
    Canvas& canvas = painter.GetCanvas();
    const Rect& rect = place.rect;
    const float radius = rect.size.y / 2;
    const glm::vec4 lit = enabled ? colours.accent : colours.disabled;
    canvas.DrawRoundedRect(rect, radius, glm::mix(colours.surfaceSunken, lit, knob));
    canvas.DrawRoundedRect(rect, radius, colours.border, {.borderWidth = std::max(1.0f, 1.5f * place.scale)});
    const float inset = rect.size.y * 0.12f;
    const float diameter = rect.size.y - 2 * inset;
    // A pill of 60 by 30 has an inset of 3.6 and a knob of 22.8, which leaves 30 to travel.
    const float travel = rect.size.x - 2 * inset - diameter;
    const Rect knobRect{rect.position + glm::vec2(inset + travel * knob, inset), {diameter, diameter}};
    canvas.DrawRoundedRect({knobRect.position + glm::vec2(0, 2 * place.scale), knobRect.size}, diameter / 2,
                           colours.shadow, {.softness = 4 * place.scale});
    canvas.DrawRoundedRect(knobRect, diameter / 2, enabled ? glm::vec4(1) : colours.disabledText);
}

void Toggle::OnClick(const PointerEvent& event) {
    static_cast<void>(event);
    if (interactable) Flip();
}

} // namespace engine
