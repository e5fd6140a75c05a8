/*
 * Throws a hook from a holder toward a target and checks who gets pulled, who gets hurt and when
 * the hook disappears. SetUp gives the hook template its usual values, a test may change them, and
 * only then does Throw build the scene and start the arena. Afterwards the tests step a number of
 * ticks and look up the hook, the target and the holder in the verified frame, since the hook's
 * entity may be gone by then.
 */
#include "fixtures/arena.h"
#include "platform/kit/fp_math.h"
#include "sim/behaviours/hook.h"

namespace sim {
namespace {

using kit::FP;
using testing::ArenaTest;

struct HookTest : ArenaTest {
    std::shared_ptr<Health> health = arena.Add(std::make_shared<Health>("health"));
    std::shared_ptr<Caster> caster = arena.Add(std::make_shared<Caster>("caster"));
    std::shared_ptr<Hook> hook = arena.Add(std::make_shared<Hook>("hook"));
    EntityRef holder, target, thrown;

    void SetUp() override {
        health->max = FP(100);
        hook->maxTimeInFlight = FP(2);
        hook->maxTimeHooked = FP(5);
        hook->retractionSpeed = FP(10);
        // The pull stops 3 away from the holder, which is why the first test accepts a final
        // distance below 4.
        hook->stopRetractingAtThisDistanceFromCaster = FP(3);
        hook->damagePerSecondHooked = FP(30);
    }
    /// The holder throws the hook at a target standing `targetX` away; a wall stands above the holder.
    void Throw(int team, FP targetX = FP(0)) {
        arena.AddStatic(kit::Shape2D::Box({FP(1), FP(1)}), {FP(-10), FP(20)});
        arena.Start([this, team, targetX](Frame& f) {
            Character* a = testing::MakeCharacter(f, testing::MakeMind(f, 0), {FP(-10), FP(0)});
            Entity::AddComponent(&a->_entity, health.get());
            Character* b = testing::MakeCharacter(f, testing::MakeMind(f, team), {targetX, FP(0)});
            Entity::AddComponent(&b->_entity, health.get());
            // The hook starts 2 ahead of the holder and flies along +x at 20 per second. A target
            // at x = 0 is 8 away and reached in about 0.4 seconds, well within the usual flight
            // time of 2 seconds. The wall lies off this path.
            ActiveObject* o = testing::MakeObject(f, {FP(-8), FP(0)}, {FP(20), FP(0)}, FP::Half);
            // Caster and hook both receive the holder's record, so the pull and the choice of
            // friend or enemy refer to the holder and not to the flying object.
            testing::Attach(&o->_entity, caster.get(), testing::RecordOf(a));
            testing::Attach(&o->_entity, hook.get(), testing::RecordOf(a));
            holder = a->_entity.EntityRef();
            target = b->_entity.EntityRef();
            thrown = o->_entity.EntityRef();
        });
    }
    // Searches the verified frame anew at each call. Tests assert that the result is not null
    // before they read its fields.
    Behavior_Hook* State() { return Entity::FindState<Behavior_Hook>(arena.Verified().GetEntity(thrown)); }
    kit::FPVector2 TargetAt() { return Entity::GetTransform2D(arena.Verified().GetEntity(target))->Position; }
};

TEST_P(HookTest, AHookPullsAnEnemyToItsHolderHurtingItAndLetsGo) {
    Throw(1);
    arena.Step(30);
    ASSERT_NE(State(), nullptr);
    EXPECT_TRUE(State()->Fields.isHooked);
    EXPECT_EQ(State()->Fields.direction, Hook_Direction::PullHooked);
    // The target started at x = 0, so a position below -2 means that it has really been carried
    // along and not just touched.
    EXPECT_LT(TargetAt().X, FP(-2)) << "the target rides the hook toward the holder";
    const FP hurt = testing::HealthOf(arena.Verified(), target)->Fields.remaining;
    // Checks only that some damage was done, because the amount grows with the time spent on the
    // hook.
    EXPECT_LT(hurt, FP(100));

    arena.Step(60);
    EXPECT_EQ(arena.Verified().GetEntity(thrown), nullptr) << "close to the holder the hook lets go";
    EXPECT_LT(kit::FPMath::Distance(TargetAt(), {FP(-10), FP(0)}), FP(4));
    // The hook hurts what it holds and leaves its holder at full health.
    EXPECT_EQ(testing::HealthOf(arena.Verified(), holder)->Fields.remaining, FP(100));
}

TEST_P(HookTest, AFriendIsPulledWithoutHarm) {
    Throw(0);
    // The friend has to move just as the enemy does, which shows that the unchanged health is not
    // due to a miss.
    arena.Step(40);
    EXPECT_LT(TargetAt().X, FP(-2));
    EXPECT_EQ(testing::HealthOf(arena.Verified(), target)->Fields.remaining, FP(100));
}

TEST_P(HookTest, AHookThatReachesNothingVanishesOrAnchorsWhenItsFlightEnds) {
    // Half a second at 20 per second covers 10, from x = -8 to about x = 2, far short of the
    // target at 30. As anchoring is not switched on here, the hook is removed.
    hook->maxTimeInFlight = FP::Half;
    Throw(1, FP(30));
    arena.Step(40);
    EXPECT_EQ(arena.Verified().GetEntity(thrown), nullptr);
}

TEST_P(HookTest, AnAnchoredHookPullsItsHolderToTheGround) {
    hook->maxTimeInFlight = FP::Half;
    // The same short flight, but now the hook stays where it ends. PullCaster makes the holder the
    // one that moves, and the 10 seconds allowed keep the hook in place for the whole test.
    hook->anchorToGround = true;
    hook->characterInteraction = Hook::CharacterInteraction::PullCaster;
    hook->maxTimeHookedIfHookedToNothing = FP(10);
    hook->retractionSpeedIfHookedToNothing = FP(8);
    Throw(1, FP(30));
    arena.Step(40);
    ASSERT_NE(State(), nullptr);
    EXPECT_TRUE(State()->Fields.isHooked);
    // An anchored hook counts as hooked while holding no object, so isHooked alone does not mean
    // that `hooked` can be used.
    EXPECT_EQ(State()->Fields.hooked, Object::none);
    auto* body = Entity::GetDynamicBody(arena.Verified().GetEntity(holder));
    // The hook stopped to the right of the holder, so the pull is along +x. The set speed is 8,
    // and 7 leaves room for what the simulation takes off.
    EXPECT_GT(body->Velocity.X, FP(7)) << "pulled toward the hook at the ground speed";
}

INSTANTIATE_TEST_SUITE_P(Arena, HookTest, ::testing::Values(testing::Rollback::Off, testing::Rollback::EveryTick),
                         testing::RollbackName);

} // namespace
} // namespace sim
