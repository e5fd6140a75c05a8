/*
 * Streams the frame's global block member by member and gives checked pointers into its fixed
 * arrays. The same calls serve writing and reading, because the stream works on the members in
 * place, so the order of the calls is the format and both ends must agree on it.
 * `globals_::Serialize` drives the rest, handing the physics settings and the players to the
 * helpers here.
 */
#include "sim/state/globals.h"

#include "sim/state/errors.h"

namespace sim {

void globals_::SerializePhysics(kit::PhysicsSettings* value, kit::BitStream& stream) {
    stream.Serialize(value->Gravity.X);
    stream.Serialize(value->Gravity.Y);
    stream.Serialize(value->Gravity.Z);
    stream.Serialize(value->SolverIterations);
    stream.Serialize(value->Substeps);
    stream.Serialize(value->UseAngularVelocity);
    stream.Serialize(value->RaiseCollisionEventsForStatics);
    stream.Serialize(value->IsMultithreaded);
    stream.Serialize(value->PenetrationAllowance);
    stream.Serialize(value->PenetrationCorrection);
    stream.Serialize(value->MinLinearIntegration);
    stream.Serialize(value->AllowSleeping);
    stream.Serialize(value->UseIslandsForSleepDetection);
    stream.Serialize(value->SleepTimeSec);
    stream.Serialize(value->LinearSleepTolerance);
    stream.Serialize(value->AngularSleepToleranceInRad);
    for (auto& mask : value->LayerMasks) stream.Serialize(mask);
    stream.Serialize(value->DefaultVerticalTransform.Position);
    stream.Serialize(value->DefaultVerticalTransform.Height);
}

std::int32_t Player::GetHashCode() const {
    // Unsigned arithmetic lets the hash wrap, where signed overflow would be undefined. With a
    // mind hash of 0, Alive gives 887 * 31 * 31 = 852407 and Dead gives 852408.
    std::uint32_t h = 887;
    h = h * 31 + static_cast<std::uint32_t>(Mind.GetHashCode());
    h = h * 31 + static_cast<std::uint32_t>(State);
    return static_cast<std::int32_t>(h);
}

void Player::Serialize(Player* player, kit::BitStream& stream) {
    // The enum goes through a 32-bit local, which is stored back so that a read reaches `State`.
    auto state = static_cast<std::int32_t>(player->State);
    stream.Serialize(state);
    player->State = static_cast<Player_state>(state);
    EntityRefMind::Serialize(&player->Mind, stream);
}

Input* globals_::InputAt(int index) {
    CheckIndex(index, inputSize);
    return &input[index];
}
Collision* globals_::CollisionsInPreviousFrameAt(int index) {
    // The bound is the capacity of 64, not `CollisionsInPreviousFrameCount`: with a count of 3,
    // index 10 still yields a slot.
    CheckIndex(index, CollisionsInPreviousFrameSize);
    return &CollisionsInPreviousFrame[index];
}
Player* globals_::PlayersAt(int index) {
    CheckIndex(index, PlayersSize);
    return &Players[index];
}
Behavior* globals_::StaticsAt(int index) {
    CheckIndex(index, staticsSize);
    return &statics[index];
}

void globals_::Serialize(globals_* block, kit::BitStream& stream) {
    stream.Serialize(block->DeltaTime);
    stream.Serialize(block->EnableInput);
    stream.Serialize(block->CollisionsInPreviousFrameCount);
    for (auto& in : block->input) Input::Serialize(&in, stream);
    SerializePhysics(&block->PhysicsSettings, stream);
    stream.Serialize(block->RngSession.State);
    stream.Serialize(block->Map._id);
    BitSet256::Serialize(&block->Systems, stream);
    // The full 64 slots are streamed whatever the count says, which keeps the number of entries
    // fixed.
    for (auto& collision : block->CollisionsInPreviousFrame) Collision::Serialize(&collision, stream);
    GameRules::Serialize(&block->GameRules, stream);
    for (auto& player : block->Players) Player::Serialize(&player, stream);
    Rand::Serialize(&block->Rand, stream);
    for (auto& slot : block->statics) Behavior::Serialize(&slot, stream);
}

} // namespace sim
