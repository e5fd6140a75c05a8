/*
 * Contact callbacks that veto, throw, re-enter, spawn, teleport or query are run in the middle of
 * a step. HeadOn supplies an overlapping pair, and Recorder stores each contact, runs an optional
 * action and returns its verdict to the scene. The tests then read the world's bodies and
 * transforms, which the callbacks also write to directly, to see what the rest of the step made of
 * the change.
 */
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kit;
using namespace kit::testing;

namespace {

// Two circles closing in on each other; slot 2 is free for a spawn.
struct HeadOn : TestWorld {
    // The radii add up to 1 and the centres are ten raw steps closer than that, so the pair
    // overlaps from the first step.
    HeadOn() {
        Add(Circle(FP::Half, {2, 0}), {0, 0});
        Add(Circle(FP::Half, {-2, 0}), {FP::One - FP::FromRaw(10), 0});
        Add(PhysicsBody2D{}, {0, 0});
        Build();
    }
};

} // namespace

TEST(SceneCallbacks, AVetoedContactIsNotResolved) {
    HeadOn world;
    Recorder recorder;
    recorder.verdict = false;
    world.Step(&recorder);
    ASSERT_EQ(recorder.contacts.size(), 1u);
    EXPECT_EQ(world.bodies[0].Velocity, FPVector2(2, 0));
    EXPECT_EQ(world.bodies[1].Velocity, FPVector2(-2, 0));
    recorder.verdict = true;
    world.Step(&recorder);
    EXPECT_LE(world.bodies[0].Velocity.X, FP::Zero);
}

TEST(SceneCallbacks, AThrowLeavesTheSceneReadyForTheNextStep) {
    HeadOn world;
    world.bodies[0].AddForce({60, 0});
    Recorder recorder;
    recorder.action = [](PhysicsScene2D&, const Contact2D&) { throw std::runtime_error("behaviour failed"); };
    EXPECT_THROW(world.Step(&recorder), std::runtime_error);
    const FPVector2 afterThrow = world.bodies[0].Velocity;
    // The force acts before the callback throws. The expected value multiplies by the rounded 1/60
    // because 60 times that falls just short of 1 in fixed point.
    EXPECT_EQ(afterThrow, FPVector2(FP(2) + FP(60) * (FP::One / FP(60)), 0));
    EXPECT_EQ(world.bodies[0].Force, FPVector2::Zero) << "a force is applied once even when the step throws";
    recorder.action = nullptr;
    recorder.verdict = false;
    EXPECT_NO_THROW(world.Step(&recorder));
    EXPECT_EQ(world.bodies[0].Velocity, afterThrow);
}

TEST(SceneCallbacks, AStepCannotStartInsideAStep) {
    HeadOn world;
    Recorder recorder;
    recorder.action = [](PhysicsScene2D& scene, const Contact2D&) { scene.Step(FP::One, nullptr); };
    EXPECT_THROW(world.Step(&recorder), std::logic_error);
    recorder.action = nullptr;
    // The exception has left the outer step too, and that step must no longer count as running.
    EXPECT_NO_THROW(world.Step(&recorder));
}

TEST(SceneCallbacks, ABodySpawnedDuringAStepJoinsFromTheNextStep) {
    HeadOn world;
    Recorder recorder;
    recorder.verdict = false;
    recorder.action = [&world](PhysicsScene2D&, const Contact2D&) {
        // The action runs for each contact, so without this check later contacts would replace the
        // spawned body again.
        if (world.bodies[2].IsEnabled()) return;
        world.bodies[2] = Circle(FP::Half);
        world.transforms[2] = world.transforms[0];
    };
    world.Step(&recorder);
    EXPECT_EQ(recorder.contacts.size(), 1u);
    recorder.contacts.clear();
    world.Step(&recorder);
    // The pairs are now 0-1, 0-2 and 1-2. Slot 2 still reports id 102 although its body was
    // overwritten.
    ASSERT_EQ(recorder.contacts.size(), 3u);
    EXPECT_EQ(recorder.contacts[1].A.Index, 0);
    EXPECT_EQ(recorder.contacts[1].B.Index, 2);
    EXPECT_EQ(recorder.contacts[1].B.UserId, 102u);
}

TEST(SceneCallbacks, TeleportsAndVelocityChangesAreSeenByTheResolution) {
    {
        HeadOn world;
        Recorder recorder;
        recorder.action = [&world](PhysicsScene2D&, const Contact2D&) { world.transforms[1].Position = {50, 0}; };
        world.Step(&recorder);
        EXPECT_EQ(world.bodies[0].Velocity, FPVector2(2, 0)) << "the pair no longer touches: nothing to resolve";
        // Body 1 still has velocity, so the exact position shows that no movement follows the
        // callback within this step.
        EXPECT_EQ(world.transforms[1].Position, FPVector2(50, 0));
    }
    {
        HeadOn world;
        Recorder recorder;
        recorder.action = [&world](PhysicsScene2D&, const Contact2D&) {
            world.bodies[0].Velocity = {-1, 0};
            world.bodies[1].Velocity = {1, 0};
        };
        world.Step(&recorder);
        // The approach speed comes from the velocities the callback left behind, not from those at
        // detection.
        EXPECT_EQ(world.bodies[0].Velocity, FPVector2(-1, 0)) << "already separating";
        EXPECT_EQ(world.bodies[1].Velocity, FPVector2(1, 0));
    }
}

TEST(SceneCallbacks, ListenersMayNestQueries) {
    HeadOn world;
    Recorder recorder;
    std::size_t outer = 0;
    std::size_t inner = 0;
    recorder.action = [&](PhysicsScene2D& scene, const Contact2D& contact) {
        const HitList around = scene.OverlapCircle(contact.Manifold.Point, FP::One, ~0u);
        for (const QueryHit& hit : around) {
            const HitList line = scene.LineCastAll(
                contact.Manifold.Point, world.transforms[static_cast<std::size_t>(hit.Collider.Index)].Position, ~0u);
            inner += line.Size();
        }
        outer = around.Size();
    };
    world.Step(&recorder);
    EXPECT_EQ(outer, 2u);
    // The contact point lies inside both circles, so each of the two line casts meets both: 2 * 2
    // = 4. The inner casts must not disturb the outer list being iterated.
    EXPECT_EQ(inner, 4u);
}
