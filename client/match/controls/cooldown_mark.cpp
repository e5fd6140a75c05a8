/*
 * Builds the animated mark shown on a button press during cooldown. One shared controller is
 * registered under a name once, and each view refers to it by that name while its own animator
 * keeps the playing time.
 */
#include "client/match/controls/cooldown_mark.h"

#include "client/match/views/destroy_callback.h"
#include "platform/engine/animation/animator.h"
#include "platform/engine/world.h"

#include <string>

namespace client {
namespace {

constexpr const char* ControllerName = "cooldown mark";

engine::Curve Ramp(const char* property, float from, float to) {
    engine::Curve curve;
    curve.property = property;
    curve.keys = {{0, from}, {CooldownMark::Seconds, to}};
    return curve;
}

} // namespace

std::shared_ptr<const engine::Controller> CooldownMark::Controller() {
    static const std::shared_ptr<const engine::Controller> controller = [] {
        auto made = std::make_shared<engine::Controller>();
        engine::Clip clip;
        clip.name = "mark";
        clip.length = Seconds;
        // Curves find their targets by text, so the last name has to match the component and its
        // described `alpha` field.
        clip.curves = {Ramp("scale.x", 0.9f, 1.35f), Ramp("scale.y", 0.9f, 1.35f), Ramp("scale.z", 0.9f, 1.35f),
                       Ramp("CooldownMark.alpha", 1, 0)};
        // The event sits at 98% of the clip, just inside its end, when the fade is nearly done.
        clip.events = {{Seconds * 0.98f, "Destroy"}};
        engine::State state;
        state.name = "Play";
        state.clip = clip.name;
        engine::Layer layer;
        layer.name = "Base";
        layer.states = {state};
        made->layers = {layer};
        made->clips = {clip};
        return made;
    }();
    return controller;
}

engine::Object& CooldownMark::CreateView(engine::World& world, engine::Object& parent) {
    // The static's initialiser runs on the first call only, so later views don't add the
    // controller again.
    static const bool registered = [] {
        engine::AnimatorControllers::Add(ControllerName, Controller());
        return true;
    }();
    static_cast<void>(registered);
    engine::Object& view = world.CreateObject("Cooldown mark", &parent);
    // The view is switched off before it gets its components and is returned that way; showing it
    // is left to the caller.
    view.SetActive(false);
    view.AddComponent<CooldownMark>();
    view.AddComponent<DestroyCallback>();
    // Named rather than set, so that every copy plays the mark from its own start.
    view.AddComponent<engine::Animator>().controller = ControllerName;
    return view;
}

} // namespace client
