#pragma once

#include "client/foundation/with_diff.h"
#include "client/match/controls/input_state.h"
#include "client/match/sim_runner.h"
#include "sim/state/input.h"

#include <boost/describe.hpp>

#include <cstdint>

namespace client {

/// Turns the active control scheme's state into the 64-byte input of each tick: movement, facing, aim direction
/// and length, and the pressed flag of the selected slot while it is cast. Registers itself as the runner's
/// input hook while it lives; an offline match marks every input caught up.
class SimInputPoller : public engine::Component, public SimInputHook {
public:
    /// One tick's input and the flags handed with it (always repeatable).
    struct InputWithFlags {
        sim::Input input;
        std::uint8_t inputFlags = kit::InputRepeatable;
    };

    bool IsCaughtUp = false;
    /// The last state polled, and the input made from it.
    WithDiff<InputState, InputWithFlags> inputWithDiff{
        [this](const InputState& previous, const InputState& next) { return ProduceInput(previous, next); }};

    /// The registered poller, or null.
    static SimInputPoller* Instance();
    /// The local player's input of this tick; the player slot is unused (the client has one local player).
    kit::PlayerInput PollInput(std::int32_t player) override;
    /// The input for the state `next` (the previous state is not looked at).
    [[nodiscard]] InputWithFlags ProduceInput(const InputState& previous, const InputState& next) const;
    /// What is sent while the local hero has no view: only the caught-up flag.
    [[nodiscard]] sim::InputStruct EmptyInput() const;
    /// How many ticks have taken the local input so far; a press is seen by the game once this has grown.
    [[nodiscard]] std::uint64_t Polls() const { return polls_; }

    BOOST_DESCRIBE_CLASS(SimInputPoller, (), (IsCaughtUp), (), ())

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::uint64_t polls_ = 0;
};

} // namespace client
