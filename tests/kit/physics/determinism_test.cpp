/*
 * Runs a fixed scene and compares checksums of its bodies and transforms, to show that the
 * simulation repeats bit for bit. BuildArena fills the world, StepArena advances it over a range
 * of absolute ticks, and Checksum condenses the state. One test pins the result of a whole run,
 * and the other restores saved state and simulates the same ticks again. Index 10 is shared
 * knowledge: BuildArena adds the sweeper there and StepArena steers it.
 */
#include "platform/kit/crc64.h"
#include "platform/kit/fp_math.h"
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kit;
using namespace kit::testing;

namespace {

// A small arena: walls, a turned box, a polygon pillar, a trigger pad, and circles, boxes and a polygon bouncing
// about with mixed materials, drag and a kinematic sweeper.
void BuildArena(TestWorld& world) {
    const FPVector2 pentagon[] = {{0, 2},
                                  {FP(-19) / FP(10), FP(6) / FP(10)},
                                  {FP(-12) / FP(10), FP(-16) / FP(10)},
                                  {FP(12) / FP(10), FP(-16) / FP(10)},
                                  {FP(19) / FP(10), FP(6) / FP(10)}};
    // The slot number is what Shape2D::Polygon(5) refers to below, so the two must agree.
    world.polygons[5] = ConvexPolygon2D::FromVertices(pentagon);
    world.AddStatic(Shape2D::Box({20, 1}), {0, -11});
    world.AddStatic(Shape2D::Box({20, 1}), {0, 11});
    world.AddStatic(Shape2D::Box({1, 10}), {-21, 0});
    world.AddStatic(Shape2D::Box({1, 10}), {21, 0});
    world.AddStatic(Shape2D::Box({2, FP::Half}), {-8, 3}, FP::PiOver4);
    world.AddStatic(Shape2D::Polygon(5), {8, -2}, FP::FromRaw(20000));
    world.AddStatic(Shape2D::Circle(3), {0, 6}, FP::Zero, true);
    world.statics[0].Material.Restitution = FP::Half;
    for (int i = 0; i < 10; ++i) {
        // Indices 2, 5 and 8 become boxes and the rest circles, whose radius grows with the index.
        PhysicsBody2D body = i % 3 == 2 ? Box({FP::Half, FP(3) / FP(4)}) : Circle(FP::Half + FP::FromRaw(4096 * i));
        // Replaces the whole body, so it has to come before the assignments below, which then
        // apply to the polygon too.
        if (i == 7) body = PhysicsBody2D::CreateDynamic(Shape2D::Polygon(5), FP(3), {});
        // Settings derive from the index by integer and fixed-point arithmetic, so no
        // floating-point rounding enters the starting state.
        body.Velocity = {FP(i * 3 - 14), FP(9 - i * 2)};
        body.Restitution = FP::FromRaw(6553 * (i % 5));
        body.Friction = FP::FromRaw(13107 * (i % 3));
        body.LinearDrag = i % 4 == 0 ? FP::Zero : FP::FromRaw(3000 * i);
        body.Mass = FP(1 + i % 3);
        body.AngularVelocity = FP(i - 5);
        world.Add(body, {FP(-15 + i * 3), FP((i % 4) * 2 - 3)});
    }
    PhysicsBody2D sweeper = PhysicsBody2D::CreateKinematic(Shape2D::Box({3, FP::Half}), {});
    sweeper.Velocity = {2, 0};
    // Added after the ten bodies of the loop, so its index is 10.
    world.Add(sweeper, {-15, -7});
    world.Build();
}

void StepArena(TestWorld& world, int from, int to, ContactListener2D* listener) {
    for (int t = from; t < to; ++t) {
        // The sweeper turns round at ticks 149, 299, 449 and so on. The test uses the absolute
        // tick, so running 200 to 400 again turns it at 299 just as the first run did.
        if (t % 150 == 149) world.bodies[10].Velocity = -world.bodies[10].Velocity;
        world.Step(listener);
    }
}

std::uint64_t Checksum(const TestWorld& world) {
    const auto* bodies = reinterpret_cast<const std::uint8_t*>(world.bodies.data());
    // Hashes the bytes as they lie in memory and stops at the used count, so spare entries don't
    // matter. The result seeds the second hash, which makes one value cover both arrays.
    const std::uint64_t crc = Crc64({bodies, world.used * sizeof(PhysicsBody2D)});
    const auto* transforms = reinterpret_cast<const std::uint8_t*>(world.transforms.data());
    return Crc64({transforms, world.used * sizeof(Transform2D)}, crc);
}

std::uint64_t RunArena(int ticks) {
    TestWorld world;
    BuildArena(world);
    Recorder recorder;
    StepArena(world, 0, ticks, &recorder);
    // Covers the ten bodies of the loop and leaves out the sweeper at index 10.
    for (std::size_t i = 0; i < 10; ++i) {
        const FPVector2 at = world.transforms[i].Position;
        if (FPMath::Abs(at.X) > FP(20) || FPMath::Abs(at.Y) > FP(10))
            ADD_FAILURE() << "body " << i << " left the arena";
    }
    // The contact count is mixed in from bit 40 upward, so a run with the same end state but a
    // different number of contacts still differs.
    return Checksum(world) ^ (static_cast<std::uint64_t>(recorder.contacts.size()) << 40);
}

} // namespace

TEST(PhysicsDeterminism, ASmallArenaGivesThePinnedChecksumAfter600Ticks) {
    // Two fresh runs must agree before the pinned value means anything. The next check then
    // catches a change that is repeatable but alters the outcome, such as another rounding or
    // solving order.
    EXPECT_EQ(RunArena(600), RunArena(600));
    EXPECT_EQ(RunArena(600), 0xfdc41ad8c78dab76ull);
}

// Rolling back is copying the bodies and transforms: a scene keeps nothing that would make a re-simulation, in the
// same scene or in another frame's, differ from the first run.
TEST(PhysicsDeterminism, ACopiedFrameResimulatesIdentically) {
    TestWorld first;
    BuildArena(first);
    Recorder recorder;
    StepArena(first, 0, 200, &recorder);
    const std::vector<PhysicsBody2D> savedBodies = first.bodies;
    const std::vector<Transform2D> savedTransforms = first.transforms;
    StepArena(first, 200, 400, &recorder);
    const std::uint64_t expected = Checksum(first);

    first.bodies = savedBodies;
    first.transforms = savedTransforms;
    // Runs without a listener this time, so the match also shows that recording contacts doesn't
    // influence the simulation.
    StepArena(first, 200, 400, nullptr);
    EXPECT_EQ(Checksum(first), expected) << "rolled back in the same scene";

    TestWorld second;
    // Supplies what the saved vectors don't carry, such as the statics and the polygon, before the
    // bodies and transforms are overwritten.
    BuildArena(second);
    second.bodies = savedBodies;
    second.transforms = savedTransforms;
    StepArena(second, 200, 400, &recorder);
    EXPECT_EQ(Checksum(second), expected) << "copied into another frame";
}
