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
std::uint64_t RunArena(int ticks) {
    TestWorld world;
    const FPVector2 pentagon[] = {{0, 2},
                                  {FP(-19) / FP(10), FP(6) / FP(10)},
                                  {FP(-12) / FP(10), FP(-16) / FP(10)},
                                  {FP(12) / FP(10), FP(-16) / FP(10)},
                                  {FP(19) / FP(10), FP(6) / FP(10)}};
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
        PhysicsBody2D body = i % 3 == 2 ? Box({FP::Half, FP(3) / FP(4)}) : Circle(FP::Half + FP::FromRaw(4096 * i));
        if (i == 7) body = PhysicsBody2D::CreateDynamic(Shape2D::Polygon(5), FP(3), {});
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
    world.Add(sweeper, {-15, -7});
    world.Build();
    Recorder recorder;
    std::uint64_t crc = 0;
    for (int t = 0; t < ticks; ++t) {
        if (t % 150 == 149) world.bodies[10].Velocity = -world.bodies[10].Velocity;
        world.Step(&recorder);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        const FPVector2 at = world.transforms[i].Position;
        if (FPMath::Abs(at.X) > FP(20) || FPMath::Abs(at.Y) > FP(10))
            ADD_FAILURE() << "body " << i << " left the arena";
    }
    const auto* bodies = reinterpret_cast<const std::uint8_t*>(world.bodies.data());
    crc = Crc64({bodies, world.used * sizeof(PhysicsBody2D)});
    const auto* transforms = reinterpret_cast<const std::uint8_t*>(world.transforms.data());
    crc = Crc64({transforms, world.used * sizeof(Transform2D)}, crc);
    return crc ^ (static_cast<std::uint64_t>(recorder.contacts.size()) << 40);
}

} // namespace

TEST(PhysicsDeterminism, ASmallArenaGivesThePinnedChecksumAfter600Ticks) {
    EXPECT_EQ(RunArena(600), RunArena(600));
    EXPECT_EQ(RunArena(600), 0xfdc41ad8c78dab76ull);
}
