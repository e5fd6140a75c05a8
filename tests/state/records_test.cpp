/*
 * Covers the small value types kept in or around a frame: alignments, object references,
 * collisions, bit sets, durations, game rules, scratch values, ring buffers, bucket arrangements
 * and vector helpers. Records are mostly compared through the bytes they serialise to, while the
 * containers and helpers are checked against worked results. Scratch values share one process-wide
 * registry, so the tests that call ClearAll affect whatever is registered at that moment.
 */
#include "sim/state/alignment.h"
#include "sim/state/arrange_in_buckets.h"
#include "sim/state/bitset256.h"
#include "sim/state/collision.h"
#include "sim/state/components.h"
#include "sim/state/game_rules.h"
#include "sim/state/not_shared_between_frames.h"
#include "sim/state/object.h"
#include "sim/state/quadratic.h"
#include "sim/state/ring_buffer.h"
#include "sim/state/vector_extensions.h"
#include "test_frame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

/// The bytes a record writes: two records with the same image write the same bytes, padding aside.
template <class T>
std::vector<std::uint8_t> Written(T record) {
    // The record is taken by value because Serialize wants a pointer it may write through, the
    // same function serving both reading and writing.
    auto writer = kit::BitStream::ForWriting(1024);
    T::Serialize(&record, writer);
    return writer.ToArray();
}

TEST(Alignment, WritesAllSixMembersOverTheSameBytes) {
    Alignment foe = Alignment::Singleplayer(Alignment_Union_Singleplayer_Team::Foe);
    auto writer = kit::BitStream::ForWriting(64);
    Alignment::Serialize(&foe, writer);
    auto reader = kit::BitStream::ForReading(writer.ToArray());
    EXPECT_EQ(reader.ReadBits(1), 1u);
    std::vector<std::uint64_t> ints;
    ints.reserve(8);
    for (int i = 0; i < 8; ++i) ints.push_back(reader.ReadBits(32));
    // The shared storage holds the words 1 and 0. Two of the six members write both words and four
    // write just the first, which makes 2 * 2 + 4 = 8 numbers.
    EXPECT_EQ(ints, (std::vector<std::uint64_t>{1, 0, 1, 0, 1, 1, 1, 1}));

    auto back = kit::BitStream::ForReading(writer.ToArray());
    Alignment read;
    Alignment::Serialize(&read, back);
    EXPECT_EQ(Written(read), Written(foe));
}

TEST(Alignment, TeamModesShareOneImage) {
    const Alignment team = Alignment::Team(2);
    const Alignment lastTeam = Alignment::LastTeamStanding(2);
    // The written form does not tell the two modes apart; a reader must know the mode from
    // elsewhere.
    EXPECT_EQ(Written(team), Written(lastTeam));
    const Alignment deathmatch = Alignment::Deathmatch(EntityRefMind(3, 6));
    std::int32_t words[2];
    std::memcpy(words, &deathmatch.state, sizeof words);
    // The reference lies at the very start of the state, its index in the first word and its
    // second number in the next.
    EXPECT_EQ(words[0], 3);
    EXPECT_EQ(words[1], 6);
    EXPECT_FALSE(Alignment::None.hasValue);
}

TEST(Objects, CompareStaticsByColliderAndDynamicsByReference) {
    EXPECT_EQ(Object::Static(5), Object::Static(5));
    // The same number 5 does not make a collider equal to an entity.
    EXPECT_FALSE(Object::Static(5) == Object::Dynamic(EntityRef{5, 2, EntityTypes::Character}));
    EXPECT_FALSE(Object::none.IsDynamic());
    EXPECT_EQ(Object::none.GetEntityRef(), EntityRef::None);
    EXPECT_EQ(Object::Static(3).ToString(), "Static { colliderIdx = 3 }");
    EXPECT_EQ(Object::none.ToString(), "None");
    EXPECT_THROW((void)Object::none.StaticColliderIdx(), std::logic_error);
}

TEST(Collisions, KeepPairsInCanonicalOrder) {
    const Object character = Object::Dynamic(EntityRef{1, 2, EntityTypes::Character});
    const Object object = Object::Dynamic(EntityRef{1, 2, EntityTypes::ActiveObject});
    const Object wall = Object::Static(40);
    // Create sorts the pair, so the same contact compares equal whichever side reports it first.
    EXPECT_EQ(Collision::Create(character, wall), Collision::Create(wall, character));
    EXPECT_EQ(Collision::Create(wall, character).EntityA, character) << "dynamics rank above statics";
    EXPECT_EQ(Collision::Create(object, character).EntityA, character) << "equal index: the greater kind";
    // Between two statics the greater collider index comes first.
    EXPECT_EQ(Collision::Create(Object::Static(1), Object::Static(2)).EntityA, Object::Static(2));
    // An unknown answer throws when it is read, so it cannot pass for false.
    EXPECT_THROW((void)IsFirstCollisionFrame::Unknown().Get(), std::logic_error);
    EXPECT_TRUE(IsFirstCollisionFrame::OfBool(true).Get());
}

TEST(BitSet256, ChangesOnlyTheAddressedBit) {
    BitSet256 set;
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(BitSet256::IsSet(&set, b));
    BitSet256::Set(&set, 40);
    // Bit 40 is 40 - 32 = 8 in the second 32-bit word.
    EXPECT_EQ(set.bits[1], 1u << 8);
    for (int w : {0, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(set.bits[w], 0u);
    BitSet256::Clear(&set, 40);
    EXPECT_EQ(set.bits[1], 0u);
}

TEST(Duration, CountsFramesOrSeconds) {
    Duration frames;
    // In frames, each update takes off one whatever the time step is: 2 lasts for two updates and
    // the third reports the end.
    frames.Initialize({kit::FP(2), Duration_Units::Frames});
    EXPECT_TRUE(frames.Update(kit::FP::Half));
    EXPECT_TRUE(frames.Update(kit::FP::Half));
    EXPECT_FALSE(frames.Update(kit::FP::Half));
    Duration seconds{Duration_Units::Seconds, kit::FP(0)};
    // With nothing left, the first update already reports the end.
    EXPECT_FALSE(seconds.Update(kit::FP::Half));
    // A unit outside the enumeration can be stored; it is Update that throws.
    Duration bad{static_cast<Duration_Units>(7), kit::FP(1)};
    EXPECT_THROW(bad.Update(kit::FP::One), std::logic_error);
}

TEST(GameRules, StateRoundTripsWhicheverMemberIsInUse) {
    GameRules rules;
    rules.Template._id = 4;
    rules.Initialized = true;
    // Fills a nested branch of the state, so a member that is skipped or written over while
    // reading changes the bytes compared at the end.
    rules.State.BombDefusal.roundNumber = 3;
    rules.State.BombDefusal.teamScores.Scores[2] = 9;
    rules.State.BombDefusal.roundState.Playing.bomb = EntityRefActiveObject(5, 6);
    rules.State.BombDefusal.roundState.Playing.secondsRemaining = kit::FP(30);
    auto writer = kit::BitStream::ForWriting(1024);
    GameRules::Serialize(&rules, writer);
    GameRules read;
    auto reader = kit::BitStream::ForReading(writer.ToArray());
    GameRules::Serialize(&read, reader);
    EXPECT_EQ(Written(read), Written(rules));
}

TEST(NotSharedBetweenFrames, ValuesMustBeSetUpInEveryTick) {
    // The starting value {1, 2} is not readable yet. Initialize runs the given reset function,
    // which is why the vector is empty afterwards.
    auto scratch = NotSharedBetweenFrames::Allocate<std::vector<int>>({1, 2}, [](std::vector<int>& v) { v.clear(); });
    EXPECT_THROW(scratch->Read(), std::logic_error);
    scratch->Initialize();
    EXPECT_TRUE(scratch->Read().empty());
    scratch->Read().push_back(3);
    // Ends the validity of the value, not its registration: it has to be initialised again before
    // the next read.
    NotSharedBetweenFrames::ClearAll();
    EXPECT_THROW(scratch->Read(), std::logic_error);
}

TEST(NotSharedBetweenFrames, InstancesLeaveTheRegistryWithTheirOwner) {
    const std::size_t before = NotSharedBetweenFrames::JanitorCount();
    {
        auto scratch = NotSharedBetweenFrames::Allocate<int>(0, {});
        EXPECT_EQ(NotSharedBetweenFrames::JanitorCount(), before + 1);
    }
    EXPECT_EQ(NotSharedBetweenFrames::JanitorCount(), before);
    // Must run with the owner gone; an entry left in the registry would be called here after its
    // value was destroyed.
    NotSharedBetweenFrames::ClearAll();
}

TEST(RingBuffer, GrowsWhenFullAndKeepsItsOrderAcrossTheWrap) {
    RingBuffer<int> ring(16);
    for (int i = 0; i < 10; ++i) ring.Enqueue(i);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ring.Dequeue(), i);
    // Five items are left, so 21 is the 17th item held and doubles the capacity from 16 to 32. The
    // end count is 5 + 17 = 22.
    for (int i = 10; i < 27; ++i) ring.Enqueue(i); // wraps, then a 17th item doubles the ring
    EXPECT_EQ(ring.Capacity(), 32);
    ASSERT_EQ(ring.Count(), 22);
    // Index 0 is the oldest item, here 5, wherever it is stored.
    for (int i = 0; i < ring.Count(); ++i) EXPECT_EQ(ring[i], i + 5);
    EXPECT_THROW((void)ring[22], ArgumentOutOfRangeError);
    EXPECT_THROW((void)ring[-1], ArgumentOutOfRangeError);
    while (ring.Count() > 0) ring.Dequeue();
    EXPECT_THROW((void)ring.Dequeue(), std::out_of_range);
}

TEST(ArrangeInBuckets, SpreadsItemsOverBucketsFirstBucketsFirst) {
    struct Case {
        int buckets, items;
        std::vector<int> expected;
    };
    // 7 items over 3 buckets are 2 each with 1 left over, which goes to the first bucket. With
    // fewer items than buckets, the last buckets stay empty.
    for (const Case& c : {Case{3, 7, {0, 0, 0, 1, 1, 2, 2}}, Case{4, 2, {0, 1}}, Case{2, 0, {}}}) {
        const auto arrangement = ArrangeInBuckets::Sequentially(c.buckets, c.items);
        std::vector<int> got;
        got.reserve(static_cast<std::size_t>(c.items));
        for (int i = 0; i < c.items; ++i) got.push_back(arrangement.At(i));
        EXPECT_EQ(got, c.expected) << c.buckets << " " << c.items;
    }
    EXPECT_THROW(ArrangeInBuckets::Sequentially(0, 3), std::domain_error);
    // Once the scratch values are cleared, no arrangement can be read until another is made.
    NotSharedBetweenFrames::ClearAll();
    EXPECT_THROW((void)ArrangeInBuckets{}.At(0), std::logic_error) << "only in the tick that arranged them";
}

TEST(ArrangeInBuckets, ShufflesWithTheFramesGenerator) {
    testing::TestSession session;
    auto a = session.MakeFrame();
    auto b = session.MakeFrame();
    const auto shuffle = [](Frame& frame) {
        std::vector<int> buckets;
        testing::InTick(frame, [&] {
            // Both frames start from the same seed, so the same shuffle must come out. Shuffled is
            // given no generator and draws from that of the frame whose tick is running.
            frame.Global()->Rand.Seed2RersRs(3);
            const auto arrangement = ArrangeInBuckets::Shuffled(3, 10);
            for (int i = 0; i < 10; ++i) buckets.push_back(arrangement.At(i));
        });
        return buckets;
    };
    const auto first = shuffle(*a);
    EXPECT_EQ(first, shuffle(*b));
    for (int bucket = 0; bucket < 3; ++bucket) {
        const auto count = std::count(first.begin(), first.end(), bucket);
        // Shuffling changes who goes where, not the sizes: 10 items over 3 buckets are 4, 3 and 3.
        EXPECT_TRUE(count == 3 || count == 4) << bucket;
    }
}

TEST(VectorExtensions, ClampLongVectorsOnly) {
    // The vector has length 5 and is scaled by 2 / 5, giving 1.2 and 1.6.
    const auto clamped = FPVector2Extensions::ClampToMagnitude({kit::FP(3), kit::FP(4)}, kit::FP(2));
    EXPECT_NEAR(clamped.X.AsDouble(), 1.2, 1e-4);
    EXPECT_NEAR(clamped.Y.AsDouble(), 1.6, 1e-4);
    // A raw 327 is about 0.005. A vector this short comes back unchanged even when the limit is
    // zero.
    const kit::FPVector2 tiny{kit::FP::FromRaw(327), kit::FP(0)};
    EXPECT_EQ(FPVector2Extensions::ClampToMagnitude(tiny, kit::FP(0)), tiny);
    const auto kept = FPVector2Extensions::ClampToMagnitude({kit::FP(3), kit::FP(4)}, kit::FP(10));
    EXPECT_NEAR(kept.X.AsDouble(), 3, 1e-4);
    const kit::Transform2D facing{{}, kit::FP::PiOver2};
    // A quarter turn points to negative X, as when zero rotation faces positive Y and angles grow
    // counter-clockwise.
    EXPECT_NEAR(Transform2DExtensions::Forward(&facing).X.AsDouble(), -1, 1e-4);
}

TEST(SmallAssetValues, EvaluateAsWritten) {
    // 1 * 9 + 0 * 3 + 2 = 11.
    EXPECT_EQ((Quadratic{kit::FP(1), kit::FP(0), kit::FP(2)}.evaluate(kit::FP(3))), kit::FP(11));
    // The shift wraps at 32, so layer 33 gives the mask of layer 1, which is 2.
    EXPECT_EQ(LayerSelector{33}.Mask(), 2);
    EXPECT_EQ(LayerSelector{4}.LayerIndex(), 4);
}

} // namespace
} // namespace sim
