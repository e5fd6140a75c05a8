/*
 * Paints a button as layered rounded rectangles and turns pointer events into a pressed look and a
 * click. A press saves the object's scale and shrinks it; pointer up, cancel and disable all go
 * through Release, which puts it back. Click does not look at the pressed state.
 */
#include "platform/engine/widgets/button.h"

#include "platform/engine/scene/object.h"

namespace engine {

namespace {

glm::vec4 Shaded(glm::vec4 colour, float by) {
    return {colour.x * by, colour.y * by, colour.z * by, colour.w};
}

} // namespace

void DrawButtonBody(UiPainter& painter, const Rect& rect, float radius, ButtonLook look, bool enabled, bool pressed,
                    float scale, bool hovered) {
    if (look == ButtonLook::Plain) {
        // The plain look has no body, only a faint white overlay while pressed or hovered.
        if (pressed || (hovered && enabled))
            painter.GetCanvas().DrawRoundedRect(rect, radius, {1, 1, 1, pressed ? 0.12f : 0.06f});
        return;
    }
    const Palette& colours = painter.Colours();
    glm::vec4 top = colours.primary, low = colours.primaryLow;
    if (look == ButtonLook::Secondary) top = colours.secondary, low = colours.secondaryLow;
    if (look == ButtonLook::Danger) top = colours.danger, low = colours.dangerLow;
    // Applied after the look, so that disabled colours replace the secondary and danger ones too.
    if (!enabled) top = colours.disabled, low = colours.disabledLow;
    if (pressed) top = Shaded(top, 0.86f), low = Shaded(low, 0.86f);
    // Brightening can pass 1, so channels are capped: 0.95 becomes 1.026, then 1.
    if (hovered && enabled && !pressed) top = glm::min(Shaded(top, 1.08f), glm::vec4(1));
    // The lip is the strip of darker base left showing below the body; a lip of 10 shrinks to 4
    // while pressed, so the face reaches lower.
    const float lip = painter.GetTheme().buttonLip * scale * (pressed ? 0.4f : 1.0f);
    Canvas& canvas = painter.GetCanvas();
    const Theme& theme = painter.GetTheme();
    canvas.DrawRoundedRect({rect.position + glm::vec2(0, theme.shadowOffset.y * scale), rect.size}, radius,
                           colours.shadow, {.softness = theme.shadowSoftness * scale * 0.7f});
    canvas.DrawRoundedRect(rect, radius, Shaded(low, 0.72f));
    const Rect body{rect.position, {rect.size.x, rect.size.y - lip}};
    canvas.DrawRoundedRect(body, radius, top, {.bottomColour = low});
    const Rect sheen{body.position + glm::vec2(radius * 0.6f, 3 * scale),
                     {body.size.x - radius * 1.2f, body.size.y * 0.32f}};
    canvas.DrawRoundedRect(sheen, sheen.size.y / 2, {1, 1, 1, enabled ? 0.22f : 0.08f});
}

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    clicked.Raise();
    RunActions(onClick, *this);
}

void Button::Draw(UiPainter& painter, const WidgetPlace& place) {
    // A negative cornerRadius selects the theme's radius, while zero is kept as a real value.
    const float radius = (cornerRadius >= 0 ? cornerRadius : painter.GetTheme().buttonRadius) * place.scale;
    DrawButtonBody(painter, place.rect, radius, look, interactable && place.interactable, pressed_, place.scale,
                   hovered_);
}

void Button::OnPointerDown(const PointerEvent& event) {
    static_cast<void>(event);
    // A second press while held must not save the shrunken scale: 1 would become 0.95, then
    // 0.9025, and release would stop at 0.95.
    if (!interactable || pressed_) return;
    pressed_ = true;
    glm::vec3& scale = GetObject().local.scale;
    restScale_ = {scale.x, scale.y};
    scale.x *= 0.95f;
    scale.y *= 0.95f;
}

void Button::Release() {
    // Without a press to undo, writing restScale_ would overwrite the object's present scale with
    // an old one.
    if (!pressed_) return;
    pressed_ = false;
    GetObject().local.scale.x = restScale_.x;
    GetObject().local.scale.y = restScale_.y;
}

void Button::OnPointerUp(const PointerEvent& event) {
    static_cast<void>(event);
    Release();
}

void Button::OnPointerCancel() {
    Release();
}

void Button::OnDisable() {
    Release();
}

void Button::OnClick(const PointerEvent& event) {
    static_cast<void>(event);
    Click();
}

} // namespace engine
