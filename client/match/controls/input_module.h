#pragma once

#include "client/match/controls/input_state.h"
#include "platform/engine/scene/component.h"

namespace client {

/// A control scheme of the local hero. Exactly one is active at a time; a scheme makes itself active in the
/// first frame in which the player uses it, so a player can switch between touch and keys at will.
class InputModule : public engine::Component {
public:
    /// The active module's state, or a state with every field zero or empty when none is active.
    static InputState inputState();
    static InputModule* Current();
    [[nodiscard]] bool IsActiveInput() const { return Current() == this; }
    /// Makes this module the active one, telling the one before.
    void ActivateThis();
    /// Whether the player uses this module in this frame.
    [[nodiscard]] virtual bool inUse() const = 0;

    InputState localInputState;

protected:
    /// The scheme's step runs in the engine's input step, before every update, so that the runner's ticks of
    /// this frame take what the player did before it.
    void ReadInput() override;
    /// The base step: activates this module when it is in use.
    void ModuleStep();
    virtual void OnBecomesActive() {}
    virtual void OnBecomesInactive() {}
};

} // namespace client
