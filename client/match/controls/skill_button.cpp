/*
 * Gives a touch button its scene object and keeps the two in step: pressing drives the animator's
 * bool, HeldScale reads the animated size back, and cooldown copies are parented to the object,
 * where CooldownMarks finds them. CreateView has to come first; while the handles are empty the
 * other methods only change `pressed_`, do nothing or return neutral values.
 */
#include "client/match/controls/skill_button.h"

#include "platform/engine/data/instantiate.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

void SkillButton::CreateView(engine::World& world, engine::Object& parent, const std::string& name,
                             engine::Object* cooldownMark) {
    engine::Object& view = world.CreateObject(name, &parent);
    auto& animator = view.AddComponent<engine::Animator>();
    animator.SetController(SetAnimatorBoolWhileHeld::ButtonController());
    auto& held = view.AddComponent<SetAnimatorBoolWhileHeld>();
    held.animator = &animator;
    whileHeld = &held;
    cooldownFeedbackUnder = &view;
    cooldownFeedbackView = cooldownMark;
}

void SkillButton::TriggerCooldownFeedback() {
    const engine::Object* original = cooldownFeedbackView.Get();
    engine::Object* under = cooldownFeedbackUnder.Get();
    if (original == nullptr || under == nullptr) return;
    // The mark that TouchInput passes in is kept inactive, so each copy has to be switched on. The
    // original stays unchanged for the next press.
    engine::Instantiate(*original, under).SetActive(true);
}

std::vector<const CooldownMark*> SkillButton::CooldownMarks() const {
    std::vector<const CooldownMark*> marks;
    const engine::Object* under = cooldownFeedbackUnder.Get();
    if (under == nullptr) return marks;
    for (const engine::Object* child : under->Children())
        if (const auto* mark = child->GetComponent<CooldownMark>(); mark != nullptr && child->ActiveSelf())
            marks.push_back(mark);
    return marks;
}

void SkillButton::SetPressed() {
    // Changed even when the view is gone, so Brightness still follows the press.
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
    // A zero, negative or non-finite scale counts as 1, so callers get a positive, finite size;
    // 0.86 passes through unchanged.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

} // namespace client
