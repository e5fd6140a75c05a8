#pragma once

#include "platform/engine/data/field_table.h"
#include "platform/engine/widgets/widget.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <vector>

namespace engine {

enum class ButtonLook : std::uint8_t {
    Primary,   ///< The one main action of a screen.
    Secondary, ///< Other actions.
    Danger,    ///< Leaving, deleting.
    Plain,     ///< No body: icon buttons and rows draw their own.
};
BOOST_DESCRIBE_ENUM(ButtonLook, Primary, Secondary, Danger, Plain)

/// A pressable rounded button in the theme's look; its label and icon are child widgets. The mouse over it
/// brightens it a little, a press darkens it
/// and shrinks it a little (children too); while not `interactable` it is grey and swallows presses. A click
/// runs the `onClick` operations and raises `clicked`. With `escapePresses` the Escape key clicks it too, when it
/// is the topmost such button shown and no dialog above it takes the key (a screen's Back button).
class Button : public Widget {
public:
    ButtonLook look = ButtonLook::Primary;
    bool interactable = true;
    std::vector<Action> onClick;
    float cornerRadius = -1; ///< Reference units; -1 takes the theme's.
    bool escapePresses = false;
    kit::HandlerList<> clicked;

    /// Clicks the button as a pointer would, when interactable.
    void Click();
    bool IsPressed() const { return pressed_; }
    void SetInteractable(bool value) { interactable = value; }

    void Draw(UiPainter& painter, const WidgetPlace& place) override;
    bool TakesPointer() const override { return true; }
    void OnHover(bool hovered) override { hovered_ = hovered; }
    bool IsHovered() const { return hovered_; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerCancel() override;
    void OnClick(const PointerEvent& event) override;

    BOOST_DESCRIBE_CLASS(Button, (Widget), (look, interactable, onClick, cornerRadius, escapePresses, Click), (), ())

protected:
    void OnDisable() override;

private:
    void Release();

    bool pressed_ = false;
    bool hovered_ = false;
    glm::vec2 restScale_{1.0f};
};

/// Draws a themed button body in `rect`: a lip below, a body blending down, a sheen on top.
void DrawButtonBody(UiPainter& painter, const Rect& rect, float radius, ButtonLook look, bool enabled, bool pressed,
                    float scale, bool hovered = false);

} // namespace engine
