/*
 * Checks that a frame's state survives being written, read back, copied and checksummed, and that
 * refused data leaves the frame as it was. PopulatedFrame builds the same varied state on each
 * call, and the tests send it through Serialize, Deserialize or CopyFrom. Two checksum modes
 * matter here: the raw one hashes the memory of the globals and entities blocks, padding included,
 * while the cross-platform one hashes the serialized bytes.
 */
#include "platform/kit/crc64.h"
#include "sim/state/frame.h"
#include "test_frame.h"

#include <gtest/gtest.h>

#include <random>

namespace sim {
namespace {

/// A frame with something in every part of its state.
std::unique_ptr<Frame> PopulatedFrame(testing::TestSession& session) {
    auto frame = session.MakeFrame();
    RuntimePlayer player;
    player.name = "one";
    player.teamId = 2;
    frame->DeliveredPlayerData[1] = RuntimePlayer::ToByteArray(player);
    testing::InTick(*frame, [&] {
        frame->UpdatePlayerData();
        globals_* g = frame->Global();
        g->Rand.Seed2RersRs(42);
        g->EnableInput = true;
        g->input[2].Data.isPressed[5] = true;
        g->input[2].Data.Rotation_RadiansFromY = kit::FP(3);
        g->CollisionsInPreviousFrame[0] =
            Collision::Create(Object::Static(4), Object::Dynamic({0, 2, EntityTypes::Character}));
        // The count is set by hand and must match the entries filled above, here just entry 0.
        g->CollisionsInPreviousFrameCount = 1;
        g->GameRules.State.LastTeamStanding.GameState.RoundStart.UnionTag = 1;
        g->GameRules.State.LastTeamStanding.GameState.RoundStart.TimeUntilPlaying = kit::FP(3);
        g->Players[0].State = Player_state::Dead;
        g->statics[7].template_._id = 12;
        g->statics[7].active = true;
        Character* c = frame->CreateCharacter();
        c->Transform2D.Position = {kit::FP(1), kit::FP(-2)};
        c->DynamicBody.Velocity = {kit::FP::Half, kit::FP::One};
        c->Fields.Mind = EntityRefMind(3, 4);
        c->Fields.Effects[1] =
            Behavior{AssetRef<BehaviorTemplate>(9), true, {}, EntityRef{0, 2, EntityTypes::Behavior_Health}};
        c->Fields.inputs[2].state.plantBomb.progressInSeconds = kit::FP(2);
        auto* health = frame->CreateBehavior_Health();
        health->Fields.remaining = kit::FP(100);
        health->BehaviorComponent._template._id = 9;
        frame->CreateBehavior_SavePosition()->Fields.position = {kit::FP(-7), kit::FP::Half};
        // The destroy is carried out when the tick closes, so the state also covers an entity that
        // has come and gone.
        frame->DestroyEntity(&frame->CreateMind()->_entity);
    });
    return frame;
}

TEST(Snapshot, AnEmptyFrameHasAFourByteCountOfPlayers) {
    testing::TestSession session;
    EXPECT_EQ(session.MakeFrame()->SerializeRuntimePlayers().size(), 4u);
}

TEST(Snapshot, ReadIntoAFreshFrameGivesTheSameBytesAndChecksums) {
    testing::TestSession session;
    auto original = PopulatedFrame(session);
    const auto snapshot = original->Serialize();
    auto restored = session.MakeFrame();
    restored->Deserialize(snapshot);
    EXPECT_EQ(restored->Serialize(), snapshot);
    // Raw checksums hash whole structs, so this also requires equal padding, which the comparison
    // of serialized bytes cannot show.
    EXPECT_EQ(restored->CalculateChecksum(), original->CalculateChecksum());
    EXPECT_EQ(restored->Global()->statics[7].template_._id, 12) << "slot templates travel with the snapshot";
    EXPECT_EQ(restored->GetPlayerData(1)->name, "one");

    // The flag is set before the two frames are made, because MakeFrame hands the session config
    // to the frame's constructor.
    session.session.ChecksumCrossPlatformDeterminism = true;
    auto crossA = session.MakeFrame();
    auto crossB = session.MakeFrame();
    crossA->Deserialize(snapshot);
    crossB->Deserialize(snapshot);
    crossB->Global()->_padding0[1] = 5;
    EXPECT_EQ(crossA->CalculateChecksum(), kit::Crc64(snapshot));
    EXPECT_EQ(crossA->CalculateChecksum(), crossB->CalculateChecksum()) << "padding is no part of the form";
    session.session.ChecksumCrossPlatformDeterminism = false;
}

TEST(Snapshot, HoldsTwelvePlayersWithTheLargestJoinData) {
    testing::TestSession session;
    session.session.PlayerCount = 12;
    auto frame = session.MakeFrame();
    RuntimePlayer player;
    // The 1015 letters plus 7 bytes for the rest of the record give the 1022 bytes asserted below.
    player.name = std::string(1015, 'n');
    const auto bytes = RuntimePlayer::ToByteArray(player);
    ASSERT_EQ(bytes.size(), 1022u);
    for (auto& delivered : frame->DeliveredPlayerData) delivered = bytes;
    testing::InTick(*frame, [&] { frame->UpdatePlayerData(); });
    auto restored = session.MakeFrame();
    restored->Deserialize(frame->Serialize());
    ASSERT_NE(restored->GetPlayerData(11), nullptr);
    EXPECT_EQ(restored->GetPlayerData(11)->name, player.name);
    EXPECT_EQ(restored->PlayerData()->at(11).Data, bytes);
}

TEST(Snapshot, RawChecksumCombinesTheBlockCrcs) {
    // Both results fit 31 * first + second + 16337 modulo 2^64: here 31 + 2 + 16337 = 16370.
    EXPECT_EQ(Frame::CombineChecksums(1, 2), 16370u);
    // Multiplying 2^63 by the odd number 31 wraps round to 2^63 again, so the top bit survives and
    // the sum overflows without an error.
    EXPECT_EQ(Frame::CombineChecksums(1ull << 63, 2), (1ull << 63) + 2 + 16337);
    testing::TestSession session;
    auto frame = session.MakeFrame();
    const auto g = kit::Crc64({reinterpret_cast<const std::uint8_t*>(frame->Global()), sizeof(globals_)});
    const auto e = kit::Crc64({reinterpret_cast<const std::uint8_t*>(frame->Entities()), sizeof(entities_)});
    EXPECT_EQ(frame->CalculateChecksum(), Frame::CombineChecksums(g, e));
    // The CRCs g and e were taken before this write, so the mismatch below comes from the padding
    // byte alone.
    frame->Global()->_padding0[1] = 5;
    EXPECT_NE(frame->CalculateChecksum(), Frame::CombineChecksums(g, e));
}

TEST(Snapshot, CopiesMatchTheirSource) {
    testing::TestSession session;
    auto original = PopulatedFrame(session);
    auto copy = session.MakeFrame();
    copy->CopyFrom(*original);
    EXPECT_EQ(copy->CalculateChecksum(), original->CalculateChecksum());
    // The serialized form also carries the join data, which lies outside the two blocks that the
    // raw checksum covers.
    EXPECT_EQ(copy->Serialize(), original->Serialize());
}

TEST(Snapshot, ABadSnapshotLeavesTheFrameUnchanged) {
    testing::TestSession session;
    auto source = PopulatedFrame(session);
    const auto good = source->Serialize();

    auto badHeader = PopulatedFrame(session);
    // The header in slot 3 now claims index 9. Serialize still writes it, which gives a snapshot
    // that is wrong in content and not in length.
    badHeader->Entities()->Character_[3]._entity._ref._index = 9;
    auto tooManyPlayers = good;
    // Writing 13 here claims one player more than the twelve slots.
    tooManyPlayers[4] = 13;

    const std::vector<std::vector<std::uint8_t>> bad = {
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        std::vector<std::uint8_t>(good.begin(), good.begin() + 3),
        badHeader->Serialize(),
        tooManyPlayers,
        {},
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        auto target = PopulatedFrame(session);
        // Without a new seed the target would equal the source, and a partly applied snapshot
        // could go unnoticed.
        target->Global()->Rand.Seed2RersRs(7);
        const auto before = target->Serialize();
        // The raw checksum is kept as well, since it would reveal a change in padding that the
        // serialized bytes leave out.
        const auto checksum = target->CalculateChecksum();
        EXPECT_ANY_THROW(target->Deserialize(bad[i])) << i;
        EXPECT_EQ(target->Serialize(), before) << i;
        EXPECT_EQ(target->CalculateChecksum(), checksum) << i;
    }
}

TEST(Snapshot, RandomCorruptionIsRefusedOrReadWhole) {
    testing::TestSession session;
    const auto good = PopulatedFrame(session)->Serialize();
    // The fixed seed gives the same corruptions on each run, so a failing round can be repeated.
    std::mt19937 random(5);
    auto target = session.MakeFrame();
    for (int round = 0; round < 40; ++round) {
        auto data = good;
        // The mask lies between 1 and 255, so each flip alters its byte, though flips that hit the
        // same byte can cancel out.
        for (int flips = 0; flips < 3; ++flips)
            data[random() % data.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        // The target is kept across rounds. Corrupted data that is accepted replaces its state, so
        // the state to compare with must be taken afresh each time.
        const auto before = target->Serialize();
        try {
            target->Deserialize(data);
        } catch (const std::exception&) {
            EXPECT_EQ(target->Serialize(), before) << round;
        }
    }
}

} // namespace
} // namespace sim
