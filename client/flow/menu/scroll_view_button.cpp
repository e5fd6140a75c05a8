/*
 * Records the pointer, position and time of a press, compares the release with them, and on a
 * click informs the listeners before playing the menu sound.
 */
#include "client/flow/menu/scroll_view_button.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {

void ScrollViewButton::Draw(engine::UiPainter& painter, const engine::WidgetPlace& place) {
    // The button's look is its children; it is only the area that takes the press.
    static_cast<void>(painter), static_cast<void>(place);
}

void ScrollViewButton::OnPointerDown(const engine::PointerEvent& event) {
    if (pressed || !interactable) return;
    pressed = true;
    pressedPointerId = event.pointerId;
    pressedPosition = event.position;
    // Unscaled time keeps the half-second limit in real time even when the game clock is slowed or
    // paused.
    pressedTime = GetWorld().Clock().unscaledTime;
}

void ScrollViewButton::OnPointerUp(const engine::PointerEvent& event) {
    if (!pressed || event.pointerId != pressedPointerId) return;
    pressed = false;
    const glm::vec2 screen = glm::vec2(GetWorld().ScreenSize());
    const bool quick = GetWorld().Clock().unscaledTime - pressedTime <= ClickSeconds;
    // On a 1920 by 1080 screen the release must be less than 0.05 * 1080 = 54 from the press.
    const bool still = glm::distance(event.position, pressedPosition) < ClickReach * std::min(screen.x, screen.y);
    // Reads interactable again, so a button disabled while held does not click.
    if (quick && still && interactable) Clicked();
}

void ScrollViewButton::Clicked() {
    for (const auto& target : callbackObjs) {
        engine::Object* object = target.Get();
        // Targets whose object is gone are skipped.
        if (!object) continue;
        for (engine::Component* component : object->Components())
            if (auto* listener = dynamic_cast<ScrollViewButtonListener*>(component))
                listener->ScrollViewButtonClicked(*this);
    }
    if (MenuSound* sound = menuSoundView.Get()) sound->CreateNew();
}

} // namespace client
