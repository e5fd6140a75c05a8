/*
 * Draws themed panel bodies and runs modal dialogs. `Panel::Draw` turns its look into colours and
 * leaves the body to the painter or canvas. `Modal` is shown and hidden through its object's
 * active state, and its backdrop spans the canvas rather than its own rectangle.
 */
#include "platform/engine/widgets/panel.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/world.h"

namespace engine {

void Panel::Draw(UiPainter& painter, const WidgetPlace& place) {
    const Palette& colours = painter.Colours();
    const float radius = (cornerRadius >= 0 ? cornerRadius : painter.GetTheme().panelRadius) * place.scale;
    switch (look) {
    case PanelLook::Surface:
        // The lower shade darkens the colour only: a panel is as opaque at its foot as at its head, so that
        // nothing beneath a dialog shows through it.
        return painter.DrawPanel(place.rect, radius, colours.surface * colour,
                                 colours.surface * glm::vec4(0.85f, 0.85f, 0.85f, 1) * colour, place.scale, shadow);
    case PanelLook::Raised:
        return painter.DrawPanel(place.rect, radius, colours.surfaceRaised * colour,
                                 colours.surfaceRaised * glm::vec4(0.88f, 0.88f, 0.88f, 1) * colour, place.scale,
                                 shadow);
    case PanelLook::Sunken:
        painter.GetCanvas().DrawRoundedRect(place.rect, radius, colours.surfaceSunken * colour);
        // The rim takes its opacity from the tint's alpha, so it fades along with the well.
        painter.GetCanvas().DrawRoundedRect(place.rect, radius, Faded(colours.shadow, colour.w),
                                            {.borderWidth = 3 * place.scale, .softness = 4 * place.scale});
        return;
    case PanelLook::Custom:
        return painter.DrawPanel(place.rect, radius, colour,
                                 bottomColour.w > 0 ? std::optional<glm::vec4>(bottomColour) : std::nullopt,
                                 place.scale, shadow);
    }
}

void Modal::Open() {
    GetObject().SetActive(true);
}

// The object is already inactive when `closed` is raised, so handlers find the dialog hidden.
// There is no check for an already closed dialog: a second call raises `closed` again.
void Modal::Close() {
    GetObject().SetActive(false);
    closed.Raise();
}

void Modal::Draw(UiPainter& painter, const WidgetPlace& place) {
    painter.GetCanvas().FillRect(place.canvasRect, painter.Colours().backdrop);
}

void Modal::OnClick(const PointerEvent& event) {
    if (!closeOnBackdrop) return;
    // `HitTest` accepts the whole canvas, so the position alone does not tell backdrop from
    // dialog; the click counts when this modal itself is the widget found there.
    if (WidgetInput::Of(GetWorld()).WidgetAt(event.position) == this) Close();
}

} // namespace engine
