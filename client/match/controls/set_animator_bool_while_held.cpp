/*
 * Animates a button between a resting and a held size through one Bool parameter. The controller
 * has two states with constant poses, and the visible motion comes from the blend between them.
 */
#include "client/match/controls/set_animator_bool_while_held.h"

#include <utility>

namespace client {
namespace {

// One key at time 0 keeps the scale constant for the whole clip, so its length doesn't affect the
// pose.
engine::Clip Hold(std::string name, float scale) {
    engine::Clip clip;
    clip.name = std::move(name);
    clip.length = 0.1f;
    for (const char* axis : {"scale.x", "scale.y", "scale.z"}) {
        engine::Curve curve;
        curve.property = axis;
        curve.keys = {{0, scale}};
        clip.curves.push_back(curve);
    }
    return clip;
}

} // namespace

std::shared_ptr<const engine::Controller> SetAnimatorBoolWhileHeld::ButtonController() {
    // Built once and shared as const by everyone who asks for it.
    static const std::shared_ptr<const engine::Controller> controller = [] {
        auto made = std::make_shared<engine::Controller>();
        made->parameters = {{"Held", engine::ParameterType::Bool, 0}};
        engine::Layer layer;
        layer.name = "Base";
        layer.defaultState = "Up";
        // Each pair is a state and the clip it plays; the clip names have to match those given to
        // `Hold` below.
        for (const auto& [state, clip] : {std::pair{"Up", "up"}, {"Held", "held"}}) {
            engine::State entry;
            entry.name = state;
            entry.clip = clip;
            layer.states.push_back(entry);
        }
        const auto fade = [](const char* from, const char* to, engine::ConditionMode mode, float seconds) {
            engine::Transition transition;
            transition.from = from;
            transition.to = to;
            transition.conditions = {{"Held", mode, 0}};
            transition.duration = seconds;
            return transition;
        };
        // Pressing blends in 0.06 seconds and letting go takes twice as long, 0.12.
        layer.transitions = {fade("Up", "Held", engine::ConditionMode::If, 0.06f),
                             fade("Held", "Up", engine::ConditionMode::IfNot, 0.12f)};
        made->layers = {layer};
        made->clips = {Hold("up", 1), Hold("held", HeldScale)};
        return made;
    }();
    return controller;
}

void SetAnimatorBoolWhileHeld::Set(bool held) {
    engine::Animator* target = animator.Get();
    // Does nothing without an animator, or when its controller lacks the named parameter; with the
    // controller above that name is "Held".
    if (target == nullptr || !target->HasParameter(paramName)) return;
    target->SetBool(paramName, held);
}

} // namespace client
