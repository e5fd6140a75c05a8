#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <map>

namespace engine {

class UiCanvas;
struct WidgetNode;

/// Hands the world's pointers, wheel and keys to the widgets of every canvas, each update. Each pointer
/// (the mouse, or a finger by its touch id) presses the topmost widget under it that takes pointers, found
/// upward from the widget hit, unless a widget group makes it inert; a release on it clicks it. A press that
/// moves further than `dragThreshold` inside a scroll view becomes the scroll view's drag instead. Open
/// pop-ups take presses first, and a press elsewhere closes them. A press on a text field gives it the
/// keyboard, a press elsewhere takes it away. Escape, when no text field has the keyboard, closes the open pop-ups,
/// or else clicks the topmost shown button that `escapePresses`, unless a dialog drawn above it is open. The mouse (not
/// on a phone) also tells widgets it hovers over them. One lives per world, made on first use and kept across scenes.
class WidgetInput : public Component {
public:
    float dragThreshold = 10; ///< Reference units.

    /// The world's one widget input, made when missing.
    static WidgetInput& Of(World& world);
    /// The world's widget input, or null while there is none (as when the world is being torn down).
    static WidgetInput* Find(const World& world);
    /// The screen's size in pixels, which positions are measured on; the interface renderer sets it each frame.
    void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
    glm::vec2 ScreenSize() const { return screenSize_; }
    /// The topmost widget under `point` (pixels from the top left) across the canvases as last laid out.
    Widget* WidgetAt(glm::vec2 point) const;
    /// The widget that has the keyboard, or null.
    Widget* Focused() const { return focus_.Get(); }
    /// Gives the keyboard to `widget` (null: to nobody).
    void Focus(Widget* widget);
    /// Lays out every canvas for the current screen.
    void LayOut();

    BOOST_DESCRIBE_CLASS(WidgetInput, (), (dragThreshold), (), ())

protected:
    void OnCreate() override;
    void Update() override;

private:
    struct Press {
        Handle<Widget> target; ///< Gets down, up and the click.
        Handle<Widget> drag;   ///< Gets the drags.
        Handle<Widget> scroll; ///< May take the press over.
        Handle<UiCanvas> canvas;
        glm::vec2 pressPosition{0.0f};
        glm::vec2 last{0.0f};
    };
    const WidgetNode* Hit(glm::vec2 point, UiCanvas** canvas) const;
    /// The nearest widget at or above the one hit at `point` that takes pointers and is interactable.
    Widget* PressableAt(glm::vec2 point) const;
    void Hover(Widget* widget);
    bool PressPopup(glm::vec2 point);
    void ClosePopupsExcept(const Object* keep);
    bool AnyPopupOpen() const;
    /// Cancels every press held now: its release clicks nothing.
    void CancelPresses();
    void Down(int id, glm::vec2 point);
    void Move(int id, glm::vec2 point);
    void Up(int id, glm::vec2 point, bool cancelled);
    void Wheel(glm::vec2 point, glm::vec2 notches);
    void Keys();
    void Escape();
    PointerEvent EventFor(int id, const Press& press, glm::vec2 point) const;
    glm::vec2 FromInput(glm::vec2 position) const { return {position.x, screenSize_.y - position.y}; }

    glm::vec2 screenSize_{1280, 720};
    std::map<int, Press> presses_;
    Handle<Widget> focus_;
    Handle<Widget> hovered_;
};

} // namespace engine
