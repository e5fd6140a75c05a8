/*
 * Turns changes to a component's own state into calls on its world: enabling wakes it, disabling
 * puts it to sleep, and destroying adds it to the world's doomed list. Delayed calls go to the
 * world's scheduler together with the component's life watch, and their timers are remembered in
 * `invokes_`.
 */
#include "platform/engine/scene/component.h"

#include "platform/engine/tasks/scheduler.h"
#include "platform/engine/world.h"

#include <stdexcept>

namespace engine {

Component::~Component() = default;

World& Component::GetWorld() const {
    return object_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Off an active object only the flag is stored, since no hook is due.
    if (!object_ || !object_->ActiveInHierarchy()) return;
    if (enabled)
        GetWorld().Wake(*this);
    else
        GetWorld().Sleep(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyed() && object_ && object_->ActiveInHierarchy();
}

void Component::Destroy() {
    if (IsDestroyed()) return;
    World& world = GetWorld();
    world.MarkDestroyed(*this);
    world.doomedComponents_.push_back(this);
}

DelayedCall Component::Invoke(float seconds, std::function<void()> function) {
    // Drops the entries of timers that are gone, so that finished calls do not pile up.
    std::erase_if(invokes_, [](const auto& invoke) { return invoke.expired(); });
    DelayedCall call = GetWorld().Tasks().CallLater(seconds, std::move(function), Watch(), true);
    invokes_.push_back(call.Timer());
    return call;
}

DelayedCall Component::Invoke(std::string_view operation, float seconds) {
    const ComponentType::Operation* found = Type().FindOperation(operation);
    // The name is looked up now, so a wrong one throws here and not when the timer fires.
    if (!found) throw std::invalid_argument(Type().Name() + " has no operation \"" + std::string(operation) + "\"");
    return Invoke(seconds, [this, found] { (*found)(*this); });
}

} // namespace engine
