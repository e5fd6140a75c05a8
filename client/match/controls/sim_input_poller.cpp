/*
 * Converts the control state held by InputModule into the simulation's input whenever the runner
 * polls through SimInputHook. PollInput counts the poll, then returns either an input that is
 * empty but for the caught-up flag, or the one ProduceInput makes, reached through
 * `inputWithDiff`.
 */
#include "client/match/controls/sim_input_poller.h"

#include "client/match/controls/input_module.h"
#include "client/match/local_player_queries.h"
#include "client/match/seams/room_seam.h"

#include <cmath>

namespace client {

SimInputPoller* SimInputPoller::Instance() {
    // The cast gives null both when no hook is set and when the hook is of another type.
    return dynamic_cast<SimInputPoller*>(SimInputHook::Get());
}

void SimInputPoller::OnCreate() {
    const RoomSeam* room = RoomSeam::Get();
    // Decided once, at creation: true with no room or an unconnected one. In a connected room it
    // starts false, and no method of this class raises it later.
    IsCaughtUp = room == nullptr || !room->IsConnected();
    SimInputHook::Set(this);
}

void SimInputPoller::OnDestroy() {
    SimInputHook::Remove(this);
}

sim::InputStruct SimInputPoller::EmptyInput() const {
    sim::InputStruct input;
    input.IsCaughtUp = IsCaughtUp;
    return input;
}

SimInputPoller::InputWithFlags SimInputPoller::ProduceInput(const InputState&, const InputState& next) const {
    sim::InputStruct input = EmptyInput();
    const glm::vec2 move = next.moveDirection_WorldCoordinates;
    // Both parts must be finite, or the movement keeps its default: a NaN in x drops y as well,
    // before either reaches the fixed-point conversion.
    if (std::isfinite(move.x) && std::isfinite(move.y))
        input.UnnormalizedMovement_WorldCoordinates = {kit::FP::FromDouble(move.x), kit::FP::FromDouble(move.y)};
    if (next.rotationFromZ && std::isfinite(*next.rotationFromZ))
        input.Rotation_RadiansFromY = kit::NullableFP(kit::FP::FromDouble(*next.rotationFromZ));
    input.UnnormalizedCastDirection_WorldCoordinates = next.GetFireDirection();
    input.castMagnitude = next.GetFireMagnitude();
    // At most one flag is set: `skill` 2 in the Cast state sets flag 2 alone, and in any other
    // state no flag is set.
    for (int i = 0; i < sim::InputStruct::isPressedSize; ++i)
        input.isPressed[i] = i == next.skill && next.castState == CastState::Cast;
    InputWithFlags produced;
    produced.input.Data = input;
    return produced;
}

kit::PlayerInput SimInputPoller::PollInput(std::int32_t) {
    ++polls_;
    if (LocalPlayerQueries::LocalPlayerViewObject() == nullptr) {
        sim::Input empty;
        empty.Data = EmptyInput();
        return {empty.ToBytes(), kit::InputRepeatable};
    }
    const InputWithFlags& change = inputWithDiff.Change(InputModule::inputState());
    return {change.input.ToBytes(), change.inputFlags};
}

} // namespace client
