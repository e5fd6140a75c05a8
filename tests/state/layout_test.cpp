/*
 * Pins the memory layout of the entity block: sizes, slot counts, the order of kinds in the flat
 * entity list and the offsets at which the component accessors find their data. The tests take a
 * frame from a test session and compare addresses inside its block with fixed numbers. A change to
 * a struct that moves a field shows up here as a changed number.
 */
#include "sim/state/entities.h"
#include "sim/state/frame.h"
#include "test_frame.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace sim {
namespace {

// Distance in bytes from an entity's header to one of its members. Both pointers must lie in the
// same entity for the result to mean anything.
std::ptrdiff_t OffsetIn(const Entity* header, const void* member) {
    return static_cast<const std::uint8_t*>(member) - reinterpret_cast<const std::uint8_t*>(header);
}

TEST(EntityLayout, BlockAndSlotsHaveTheirFixedSizes) {
    // The kinds of today end here; a kind added at the end of the table starts here and moves none of them.
    EXPECT_EQ(offsetof(entities_, Behavior_TrackerRecall_) + sizeof(entities_::Behavior_TrackerRecall_), 223348u);
    EXPECT_EQ(sizeof(globals_), 12324u);
    EXPECT_EQ(sizeof(Character), 2008u);
    EXPECT_EQ(sizeof(ActiveObject), 512u);
    EXPECT_EQ(sizeof(Behavior_HideCharacters), 152u);
    EXPECT_EQ(Behavior_HideCharacters::MAX_COUNT, 250);
    int slots = 0;
    // Visits the kinds one type at a time and adds up their slots, so a kind whose MAX_COUNT
    // changes without EntitySlotCount following is noticed.
    ForEachKind([&slots]<class K>(std::type_identity<K>) { slots += K::MAX_COUNT; });
    EXPECT_EQ(slots, EntitySlotCount);
}

TEST(EntityLayout, SlotAccessorsRejectIndicesOutsideTheArray) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    entities_& block = *frame->Entities();
    EXPECT_EQ(block.Slot<Character>(15), &block.Character_[15]);
    EXPECT_THROW((void)block.Slot<Character>(16), std::out_of_range);
    EXPECT_THROW((void)block.Slot<Character>(-1), std::out_of_range);
    // This kind has a single slot, so index 1 is already outside.
    EXPECT_NO_THROW((void)block.Slot<Behavior_CarryingBomb>(0));
    EXPECT_THROW((void)block.Slot<Behavior_CarryingBomb>(1), std::out_of_range);
}

TEST(EntityLayout, ANewFrameGivesEverySlotItsIdentity) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    const Mind& mind = frame->Entities()->Mind_[5];
    // The reference holds the slot's own index, 5, and its kind even while the slot is inactive;
    // the second number is 1 in a new frame.
    EXPECT_EQ(mind._entity._ref, (EntityRef{5, 1, EntityTypes::Mind}));
    EXPECT_FALSE(mind._entity._active);
    static const std::uint8_t zeros[sizeof(Mind)] = {};
    // The first 16 bytes are left out because they hold the header, whose reference is not zero.
    // What follows must be zero.
    EXPECT_EQ(std::memcmp(reinterpret_cast<const std::uint8_t*>(&mind) + 16, zeros, sizeof(Mind) - 16), 0);

    const auto all = frame->GetAllEntitiesUnsafe();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(EntitySlotCount));
    // The flat list runs kind after kind, so these positions depend on the slot counts of the
    // kinds in front. Entry 2672 is slot 15 of its kind, whose slot 0 is therefore entry 2657.
    EXPECT_EQ(all[64].Entity->Type(), EntityTypes::AuxiliaryCollider);
    EXPECT_EQ(all[1504].Entity->Type(), EntityTypes::Behavior_CarryingBomb);
    EXPECT_EQ(all[2672].Entity->EntityRef(), (EntityRef{15, 1, EntityTypes::Behavior_TrackerRecall}));
}

TEST(EntityLayout, ComponentAccessorsFollowEachKindsLayout) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    entities_& block = *frame->Entities();
    struct Case {
        Entity* header;
        std::ptrdiff_t transform, body, duration;
    };
    const Case cases[] = {
        {&block.Behavior_Health_[0]._entity, 24, -1, -1},    {&block.ActiveObject_[0]._entity, 20, 44, -1},
        {&block.ResurrectionPoint_[0]._entity, 16, 44, -1},  {&block.Character_[0]._entity, 16, 40, -1},
        {&block.Behavior_DoNothing_[0]._entity, -1, -1, 20}, {&block.Behavior_Tracked_[0]._entity, 20, -1, 44},
        {&block.Behavior_Hook_[0]._entity, -1, -1, -1},      {&block.Mind_[0]._entity, -1, -1, -1},
    };
    for (const Case& c : cases) {
        // An accessor answers null when the kind lacks the component; -1 stands for that in the
        // table, as no real offset is negative.
        const auto offset = [&c](const void* member) { return member ? OffsetIn(c.header, member) : -1; };
        EXPECT_EQ(offset(Entity::GetTransform2D(c.header)), c.transform) << KindName(c.header->Type());
        EXPECT_EQ(offset(Entity::GetDynamicBody(c.header)), c.body) << KindName(c.header->Type());
        EXPECT_EQ(offset(Entity::GetDuration(c.header)), c.duration) << KindName(c.header->Type());
    }
    // A view and a duration are looked up separately: this kind has the first without the second.
    EXPECT_EQ(Entity::GetDuration(&block.Behavior_AddViewObject_[0]._entity), nullptr);
    EXPECT_NE(Entity::GetView(&block.Behavior_AddViewObject_[0]._entity), nullptr);
    // A null entity throws, unlike an entity without the component, which gives null. CastTo below
    // differs again and passes null through.
    EXPECT_THROW((void)Entity::GetTransform2D(nullptr), NullReferenceError);
    EXPECT_EQ(Entity::GetTransform3D(&block.Character_[0]._entity), nullptr) << "no kind is three-dimensional";
    EXPECT_EQ(Entity::GetAnimator(&block.Character_[0]._entity), nullptr);
    EXPECT_THROW((void)Entity::GetNavMeshAgent(nullptr), NullReferenceError);
    EXPECT_EQ(CastTo<Character>(&block.Mind_[0]._entity), nullptr);
    EXPECT_EQ(CastTo<Character>(nullptr), nullptr);
}

TEST(EntityLayout, BehaviourSlotsBelongToCharactersAndActiveObjects) {
    testing::TestSession session;
    auto frame = session.MakeFrame();
    entities_& block = *frame->Entities();
    EXPECT_EQ(Entity::BehaviorsSize(&block.Character_[0]._entity), 32);
    EXPECT_EQ(Entity::BehaviorsSize(&block.ActiveObject_[0]._entity), 16);
    EXPECT_EQ(Entity::BehaviorsSize(&block.Mind_[0]._entity), 0);
    try {
        (void)Entity::BehaviorsSize(nullptr);
        FAIL();
    } catch (const NullReferenceError& error) {
        // The text is compared in full, including its spelling BehaviorSize, which is not the
        // method's own name.
        EXPECT_STREQ(error.what(), "BehaviorSize() called on null");
    }
    // Index 31 is the last of a character's 32 slots. An active object ends at 15, and a Mind has
    // none, so even index 0 is refused there.
    EXPECT_EQ(Entity::Behaviors(&block.Character_[0]._entity, 31), &block.Character_[0].Fields.Effects[31]);
    EXPECT_THROW((void)Entity::Behaviors(&block.ActiveObject_[0]._entity, 16), std::out_of_range);
    EXPECT_THROW((void)Entity::Behaviors(&block.Mind_[0]._entity, 0), std::out_of_range);
}

} // namespace
} // namespace sim
