#pragma once

#include "client/flow/menu/menu_sound.h"
#include "platform/engine/widgets/widget.h"

#include <boost/describe.hpp>

#include <vector>

namespace client {

class ScrollViewButton;

/// A component that hears the clicks of scroll-list buttons naming its object in `callbackObjs`.
class ScrollViewButtonListener {
public:
    virtual ~ScrollViewButtonListener() = default;
    virtual void ScrollViewButtonClicked(ScrollViewButton& button) = 0;
};

/// A button inside a scrolling list that tells a tap from a drag: a release within half a second of the
/// press and closer to it than 5 % of the smaller screen side is a click; anything longer or further is left
/// to the list, which scrolls. While one pointer holds it, other pointers are ignored.
class ScrollViewButton : public engine::Widget {
public:
    engine::Handle<MenuSound> menuSoundView;                  ///< Played on a click, when set.
    std::vector<engine::Handle<engine::Object>> callbackObjs; ///< Their listeners hear each click.
    bool interactable = true;
    BOOST_DESCRIBE_CLASS(ScrollViewButton, (engine::Widget), (menuSoundView, callbackObjs, interactable), (), ())

    static constexpr float ClickSeconds = 0.5f;
    static constexpr float ClickReach = 0.05f; ///< Of the smaller screen side.

    /// Enables or disables clicks.
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed; }

    void Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) override;
    bool TakesPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;
    void OnPointerCancel() override { pressed = false; }

private:
    void Clicked();

    glm::vec2 pressedPosition{0.0f};
    double pressedTime = 0;
    bool pressed = false;
    int pressedPointerId = 0;
};

} // namespace client
