#include "client/match/controls/skill_button.h"

#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

void SkillButton::CreateView(engine::World& world, engine::Object& parent, const std::string& name) {
    engine::Object& view = world.CreateObject(name, &parent);
    auto& animator = view.AddComponent<engine::Animator>();
    animator.SetController(SetAnimatorBoolWhileHeld::ButtonController());
    auto& held = view.AddComponent<SetAnimatorBoolWhileHeld>();
    held.animator = &animator;
    whileHeld = &held;
}

void SkillButton::SetPressed() {
    pressed_ = true;
    if (SetAnimatorBoolWhileHeld* held = whileHeld.Get()) held->OnPointerDown();
}

void SkillButton::SetUnpressed() {
    pressed_ = false;
    if (SetAnimatorBoolWhileHeld* held = whileHeld.Get()) held->OnPointerUp();
}

float SkillButton::HeldScale() const {
    const SetAnimatorBoolWhileHeld* held = whileHeld.Get();
    if (held == nullptr) return 1;
    const float scale = held->GetObject().local.scale.x;
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

void SkillButton::Animate(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (float& age : cooldownFeedback_) age += seconds;
    std::erase_if(cooldownFeedback_, [](float age) { return age >= CooldownMarkSeconds; });
}

} // namespace client
