/*
 * Drives animator bools from authored components: one writes its value on every update, the other
 * when either of two game-end events is raised. Both find their animator on demand and skip the
 * write when there is none or it lacks the parameter.
 */
#include "client/match/views/animator_bools.h"

#include "platform/engine/data/component_type.h"
#include "platform/engine/scene/object.h"
#include "sim/state/events.h"

namespace client {
namespace {

// The animator found is stored in the component's own handle, so the search repeats only while
// that handle yields null.
engine::Animator* Resolve(engine::Handle<engine::Animator>& animator, engine::Object& object) {
    if (animator.Get() == nullptr) animator = object.GetComponentInChildren<engine::Animator>(true);
    return animator.Get();
}

} // namespace

engine::Animator* SetAnimatorBool::Target() {
    engine::Animator* target = Resolve(animator, GetObject());
    return target != nullptr && target->HasParameter(paramName) ? target : nullptr;
}

void SetAnimatorBool::Start() {
    if (engine::Animator* target = Target()) {
        target->SetBool(paramName, value);
        target->Evaluate(0);
    }
}

void SetAnimatorBool::Update() {
    if (engine::Animator* target = Target()) target->SetBool(paramName, value);
}

void SetAnimatorBoolWhenGameEnd::OnEnable() {
    events_.push_back(sim::EventGameEnded_TeamDeathmatch::OnRaised.Subscribe(
        [this](const sim::EventGameEnded_TeamDeathmatch&) { Apply(); }));
    events_.push_back(sim::EventGameEnded_LastManStanding::OnRaised.Subscribe(
        [this](const sim::EventGameEnded_LastManStanding&) { Apply(); }));
}

void SetAnimatorBoolWhenGameEnd::OnDisable() {
    // Dropping the subscriptions ends them, so a game that ends while the component is disabled is
    // not caught up on later.
    events_.clear();
}

void SetAnimatorBoolWhenGameEnd::Apply() {
    engine::Animator* target = Resolve(animator, GetObject());
    if (target != nullptr && target->HasParameter(paramName)) target->SetBool(paramName, paramValue);
}

void RegisterAnimatorBools() {
    // The static initialiser runs once, however often the function is called.
    static const bool registered = [] {
        engine::ComponentTypes::Register<SetAnimatorBool>();
        engine::ComponentTypes::Register<SetAnimatorBoolWhenGameEnd>();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace client
