#pragma once

#include "platform/engine/gpu/canvas.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/texture.h"
#include "platform/engine/input/keys.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/widgets/theme.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;
class RectTransform;
class Texture;
class UiResources;

/// Mouse pointers have this id; fingers have their touch ids (on a phone the mouse is finger 0).
inline constexpr int MousePointerId = -1;

/// One pointer as a widget sees it. Positions are pixels of the screen from the top left, y downward.
struct PointerEvent {
    int pointerId = MousePointerId;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};         ///< Movement since the last event of this pointer.
    glm::vec2 pressPosition{0.0f}; ///< Where the pointer went down.
};

/// Where and how one widget is drawn this frame.
struct WidgetPlace {
    Rect rect;       ///< Pixels.
    float scale = 1; ///< Pixels per reference unit, the object's own scale included.
    Rect canvasRect; ///< The whole canvas, pixels: what a modal backdrop covers.
    bool interactable = true;
};

/// What widgets draw with: the batched canvas, the theme and the cached fonts and pictures.
class UiPainter {
public:
    UiPainter(Canvas& canvas, UiResources& resources) : canvas_(canvas), resources_(resources) {}

    Canvas& GetCanvas() { return canvas_; }
    const Theme& GetTheme() const;
    const Palette& Colours() const { return GetTheme().palette; }
    Font& FontFor(FontFace face, float pixelSize, bool outline = false);
    /// The picture in `file` for a rectangle of `pixelSize`, or null; `wrap` Repeat makes one that tiles.
    const Texture* Picture(const std::string& file, glm::vec2 pixelSize, TextureWrap wrap = TextureWrap::Clamp);

    /// A themed panel: a soft shadow, the body (with `bottom` it blends down to that colour) and a faint border.
    void DrawPanel(const Rect& rect, float radius, const glm::vec4& colour, std::optional<glm::vec4> bottom,
                   float scale, bool shadow = true);

private:
    Canvas& canvas_;
    UiResources& resources_;
};

/// The base of everything drawn on a canvas. The canvas lays widgets out through their objects'
/// `RectTransform`s, draws them parents first and children in order over them, and hands them the pointers
/// that land on them. Widgets keep their look in fields, so templates set it and animators drive it.
class Widget : public Component {
public:
    bool blocksPointers = true; ///< Whether pointers stop at it; off lets them through to what lies beneath.

    /// Draws the widget at `place`.
    virtual void Draw(UiPainter& painter, const WidgetPlace& place) = 0;
    /// Tells the widget where it was laid out for this frame, before any pointer reaches it or it is drawn.
    virtual void OnLayout(const WidgetPlace& place) { static_cast<void>(place); }
    /// Whether a pointer at `point` lands on the widget laid out at `place`.
    virtual bool HitTest(glm::vec2 point, const WidgetPlace& place) const { return place.rect.Contains(point); }
    /// Pop-ups (an open drop-down's list) draw over every canvas and take pointers first.
    virtual std::optional<Rect> PopupRect() const { return std::nullopt; }
    virtual void DrawPopup(UiPainter& painter) { static_cast<void>(painter); }

    /// Whether the widget takes presses and clicks (buttons, toggles, fields); the canvas gives a press to the
    /// nearest such widget at or above the one hit.
    virtual bool TakesPointer() const { return false; }
    /// Whether a press starts a drag at once (sliders), rather than a click that a scroll view may take over.
    virtual bool DragsAtOnce() const { return false; }
    /// The mouse came over the widget or left it (never on a phone).
    virtual void OnHover(bool hovered) { static_cast<void>(hovered); }
    virtual void OnPointerDown(const PointerEvent& event) { static_cast<void>(event); }
    /// The press ended, on the widget or not.
    virtual void OnPointerUp(const PointerEvent& event) { static_cast<void>(event); }
    /// The press ended on the widget.
    virtual void OnClick(const PointerEvent& event) { static_cast<void>(event); }
    /// The press was taken over (by a scroll view's drag); no click follows.
    virtual void OnPointerCancel() {}
    virtual void OnDrag(const PointerEvent& event) { static_cast<void>(event); }
    /// A press on a pop-up of this widget at `point`; a press elsewhere closes it with `ClosePopup`.
    virtual void OnPopupPress(glm::vec2 point) { static_cast<void>(point); }
    virtual void ClosePopup() {}
    /// A scroll view: takes wheel notches (y positive away from the user) and drags that a press turns into.
    virtual bool Scrolls() const { return false; }
    virtual void OnScroll(glm::vec2 notches) { static_cast<void>(notches); }
    /// A text field: takes the keyboard while it has the focus.
    virtual bool TakesKeyboard() const { return false; }
    /// Gains or loses the keyboard; the window's own focus is the component's `OnFocus`.
    virtual void OnKeyboardFocus(bool focused) { static_cast<void>(focused); }
    virtual void OnText(std::string_view text) { static_cast<void>(text); }
    virtual void OnKey(Key key) { static_cast<void>(key); }

    /// The rectangle as last laid out, in pixels; empty before the first layout.
    Rect LaidOut() const;
    RectTransform* Transform() const;

    BOOST_DESCRIBE_CLASS(Widget, (), (blocksPointers), (), ())
};

/// Multiplies the alpha of a subtree, and can make it inert or let pointers through (fades, locked panels).
class WidgetGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksPointers = true;

    BOOST_DESCRIBE_CLASS(WidgetGroup, (), (alpha, interactable, blocksPointers), (), ())
};

struct Action;
/// Runs each of `actions` in order; one whose target is gone or that fails is logged and the rest still run.
void RunActions(const std::vector<Action>& actions, const Component& owner);

/// `colour` with its alpha multiplied by `alpha`.
inline glm::vec4 Faded(glm::vec4 colour, float alpha) {
    colour.w *= alpha;
    return colour;
}

} // namespace engine
