#pragma once

#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

namespace engine {

enum class PanelLook : std::uint8_t {
    Surface, ///< A panel or dialog body.
    Raised,  ///< A title bar, a row or a card lying on a panel.
    Sunken,  ///< A well: list backgrounds, fields.
    Custom,  ///< `colour`, blending down to `bottomColour` when that has alpha.
};
BOOST_DESCRIBE_ENUM(PanelLook, Surface, Raised, Sunken, Custom)

/// A rounded panel in the theme's look, with a soft shadow.
class Panel : public Widget {
public:
    PanelLook look = PanelLook::Surface;
    glm::vec4 colour{1.0f};       ///< Custom: the colour; other looks: a tint over the theme's colour.
    glm::vec4 bottomColour{0.0f}; ///< Custom only.
    float cornerRadius = -1;      ///< Reference units; -1 takes the theme's.
    bool shadow = true;

    void Draw(UiPainter& painter, const WidgetPlace& place) override;

    BOOST_DESCRIBE_CLASS(Panel, (Widget), (look, colour, bottomColour, cornerRadius, shadow), (), ())
};

/// Shows its object as a dialog over everything drawn before it: it dims the whole canvas and takes every
/// pointer that lands outside the dialog's own widgets, so nothing beneath can be pressed. With
/// `closeOnBackdrop` a click on the dimmed part, or the Escape key (see WidgetInput), closes it (deactivates its
/// object) and raises `closed`.
class Modal : public Widget {
public:
    bool closeOnBackdrop = false;
    kit::HandlerList<> closed;

    /// Shows the dialog (activates its object).
    void Open();
    /// Hides the dialog and raises `closed`.
    void Close();
    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool HitTest(glm::vec2 point, const WidgetPlace& place) const override { return place.canvasRect.Contains(point); }
    bool TakesPointer() const override { return true; }
    void OnClick(const PointerEvent& event) override;

    BOOST_DESCRIBE_CLASS(Modal, (Widget), (closeOnBackdrop, Open, Close), (), ())
};

} // namespace engine
