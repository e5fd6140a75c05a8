#pragma once

#include "client/foundation/with_diff.h"
#include "client/match/controls/input_state.h"
#include "client/match/sim_runner.h"
#include "sim/state/input.h"

#include <boost/describe.hpp>

namespace client {

/// Turns the active control scheme's state into the 64-byte input of each tick: movement, facing, aim direction
/// and length, and the pressed flag of the selected slot while it is cast. Registers itself as the runner's
/// input hook while it lives; an offline match marks every input caught up.
class SimInputPoller : public engine::Component, public SimInputHook {
public:
    bool IsCaughtUp = false;

    /// One tick's input as handed to the runner: the raw struct and the runner's input flags.
    struct InputWithFlags {
        sim::Input input;
        std::uint8_t inputFlags = 0;
    };

    /// The registered poller, or null.
    static SimInputPoller* Instance();
    kit::PlayerInput PollInput(std::int32_t player) override;
    /// The input struct for a state, and the one sent while the local hero has no view.
    [[nodiscard]] sim::InputStruct ProduceInput(const InputState& next) const;
    [[nodiscard]] sim::InputStruct EmptyInput() const;

    BOOST_DESCRIBE_CLASS(SimInputPoller, (), (IsCaughtUp), (), ())

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    WithDiff<InputState, InputWithFlags> inputWithDiff_{[this](const InputState&, const InputState& next) {
        InputWithFlags produced;
        produced.input.Data = ProduceInput(next);
        produced.inputFlags = kit::InputRepeatable;
        return produced;
    }};
};

} // namespace client
