/*
 * Attaches behaviours to characters and to a static collider in a simulated arena and checks how
 * their slots live and end. A test sets its template's fields first, then starts the arena with a
 * callback that builds the scene during the first tick, then steps and reads the verified frame.
 * The callback stores entity refs rather than pointers, so the checks can look the entities up
 * again after later ticks.
 */
#include "fixtures/arena.h"
#include "sim/behaviours/framework/do_nothing.h"

#include <algorithm>

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

// Counts by walking the range, since only the number of active slots matters here. The owner must
// still exist, so callers check that first where the entity could be gone.
int ActiveSlots(Frame& f, EntityRef owner) {
    int count = 0;
    for (Behavior* slot : ActiveComponents(f.GetEntity(owner))) {
        (void)slot;
        ++count;
    }
    return count;
}

struct FrameworkTest : ArenaTest {
    std::shared_ptr<DoNothing> timed = arena.Add(std::make_shared<DoNothing>("timed"));
    EntityRef first, second;
};

TEST_P(FrameworkTest, ATimedBehaviourLastsItsFramesAndEndsTheTickAfter) {
    timed->duration = {FP(3), Duration_Units::Frames};
    arena.Start([this](Frame& f) {
        Character* c = testing::MakeCharacter(f, nullptr, {});
        Entity::AddComponent(&c->_entity, timed.get());
        first = c->_entity.EntityRef();
    });
    // Attached at the end of the first tick; its three updates are those of the next three ticks.
    std::vector<int> active;
    // Tick 1 attaches the behaviour, ticks 2 to 4 are its three frames, and tick 5 finds the slot
    // free, which gives 1, 1, 1, 1, 0. The -1 keeps a vanished character apart from one that
    // merely has no active slot.
    for (int tick = 1; tick <= 5; ++tick) {
        arena.Step(1);
        active.push_back(arena.Verified().GetEntity(first) != nullptr ? ActiveSlots(arena.Verified(), first) : -1);
    }
    EXPECT_EQ(active, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(arena.Verified().GetAll<Behavior_DoNothing>().Next(), false) << "its state entity is gone too";
}

TEST_P(FrameworkTest, ATimedBehaviourWithoutStateFreesItsSlotInsteadOfActingForEver) {
    timed->duration = {FP(100), Duration_Units::Frames};
    arena.Start([this](Frame& f) {
        Character* a = testing::MakeCharacter(f, nullptr, {});
        Character* b = testing::MakeCharacter(f, nullptr, {FP(10), FP(0)});
        // The first character takes MAX_COUNT state entities, so the attachment to the second,
        // which must come after this loop, finds none left.
        for (int i = 0; i < Behavior_DoNothing::MAX_COUNT; ++i) Entity::AddComponent(&a->_entity, timed.get());
        Entity::AddComponent(&b->_entity, timed.get());
        first = a->_entity.EntityRef();
        second = b->_entity.EntityRef();
    });
    arena.Step(1);
    // With 100 frames to run, none of these can have ended after one tick, so the count shows that
    // each attachment got its slot.
    EXPECT_EQ(ActiveSlots(arena.Verified(), first), 32);
    EXPECT_EQ(ActiveSlots(arena.Verified(), second), 0);
    // Looks for the warning anywhere in the list instead of counting it, because a tick that is
    // simulated more than once may log it again.
    EXPECT_NE(std::find(arena.warnings.begin(), arena.warnings.end(), "CreateDoNothing returned null"),
              arena.warnings.end());
}

TEST_P(FrameworkTest, AFailedRequirementLogsOnceAndLeavesTheSlotWithoutState) {
    auto health = arena.Add(std::make_shared<Health>("health"));
    health->max = FP(10);
    arena.AddStatic(kit::Shape2D::Circle(FP::One), {FP(20), FP(20)}, "health");
    arena.Start({});
    arena.Step(2);
    // Two ticks have run, so a single error also shows that the check is not repeated on the
    // second one. ASSERT ends the test here if the list is empty, before errors[0] is read.
    ASSERT_EQ(arena.errors.size(), 1u) << "the first failed check stops the others";
    EXPECT_EQ(arena.errors[0], "Health behavior must be attached to a dynamic object");
    // The collider added above is the only one in this test, hence index 0.
    const Behavior& slot = arena.Verified().Global()->statics[0];
    EXPECT_TRUE(slot.active);
    EXPECT_EQ(slot.state, EntityRef::None);
}

INSTANTIATE_TEST_SUITE_P(Arena, FrameworkTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
