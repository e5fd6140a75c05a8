/*
 * Tracks which control scheme is current in one shared handle and passes the role on when another
 * scheme is used. A scheme that falls idle keeps the role until then.
 */
#include "client/match/controls/input_module.h"

#include "platform/engine/scene/handle.h"

namespace client {
namespace {

engine::Handle<InputModule>& CurrentHandle() {
    static engine::Handle<InputModule> current;
    return current;
}

} // namespace

InputState InputModule::inputState() {
    InputModule* current = Current();
    return current != nullptr ? current->localInputState : InputState{};
}

InputModule* InputModule::Current() {
    return CurrentHandle().Get();
}

void InputModule::ActivateThis() {
    // The old module is told while it is still current, the new one only after the handle has
    // changed.
    if (InputModule* previous = Current()) previous->OnBecomesInactive();
    CurrentHandle() = this;
    OnBecomesActive();
}

void InputModule::ReadInput() {
    ModuleStep();
}

void InputModule::ModuleStep() {
    if (!IsActiveInput() && inUse()) ActivateThis();
}

} // namespace client
