/*
 * Layers animator triggers over the base button's handlers, which run first; a null animator or a
 * missing parameter skips the trigger silently.
 */
#include "client/flow/menu/animator_button.h"

namespace client::UI {

void AnimatorButton::Fire(const std::string& trigger) {
    engine::Animator* played = animator.Get();
    if (played && played->HasParameter(trigger)) played->SetTrigger(trigger);
}

void AnimatorButton::OnPointerDown(const engine::PointerEvent& event) {
    engine::Button::OnPointerDown(event);
    if (interactable) Fire(pressTrigger);
}

void AnimatorButton::OnClick(const engine::PointerEvent& event) {
    engine::Button::OnClick(event);
    // Tested after the base click, so click actions that turn the button off also suppress the
    // trigger and `pressed`.
    if (!interactable) return;
    Fire(clickTrigger);
    engine::RunActions(pressed, *this);
}

} // namespace client::UI
