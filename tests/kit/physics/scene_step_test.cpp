/*
 * Whole steps of a small world are run and the resulting velocities, positions and reported
 * contacts are compared with worked values. Bodies, statics, settings and layers are filled in
 * first, then Build makes the scene, and Step advances it. Where the arithmetic can be repeated in
 * fixed point the comparison is exact; collision results mostly get a tolerance. The Recorder,
 * where used, shows which pairs were reported and in which order, separately from whether they
 * were resolved.
 */
#include "platform/kit/fp_math.h"
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace kit;
using namespace kit::testing;

namespace {

// Rounded to fixed point, this is 1092 raw steps of 1/65536, so 60 * Dt is 65520 raw steps and not
// quite 1. Expected values are built from Dt for that reason.
const FP Dt = FP::One / FP(60);

} // namespace

TEST(SceneStep, OnlyDragSlowsABody) {
    TestWorld world;
    const std::int32_t free = world.Add(Circle(FP::Half, {7, -3}), {0, 0});
    PhysicsBody2D dragged = Circle(FP::Half, {6, 0});
    dragged.LinearDrag = FP(2);
    const std::int32_t slowed = world.Add(dragged, {0, 50});
    world.Build();
    FP expected = 6;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        // The product is taken tick by tick so that it rounds as the step does; a single power
        // would differ in the last bits. The speed falls from 6 to about 0.1 in 120 ticks.
        expected = expected * (FP::One - FP(2) * Dt);
    }
    EXPECT_EQ(world.bodies[free].Velocity, FPVector2(7, -3));
    EXPECT_EQ(world.transforms[free].Position, FPVector2(7, -3) * Dt * FP(120));
    EXPECT_EQ(world.bodies[slowed].Velocity, FPVector2(expected, 0));
    EXPECT_LT(expected, FP(1));
}

TEST(SceneStep, ForcesAndGravityAccelerateOnceThenForcesClear) {
    TestWorld world;
    world.settings.Gravity = {FP::Zero, FP(-10), FP::Zero};
    PhysicsBody2D body = Circle(FP::Half, {}, FP(2));
    body.AddForce({FP(4), FP::Zero});
    const std::int32_t pushed = world.Add(body, {0, 0});
    PhysicsBody2D kinematic = PhysicsBody2D::CreateKinematic(Shape2D::Circle(FP::Half), {});
    kinematic.Velocity = {1, 0};
    const std::int32_t driven = world.Add(kinematic, {0, 100});
    world.Build();
    world.Step();
    // Force 4 on mass 2 accelerates by 2, while gravity acts in full whatever the mass.
    EXPECT_EQ(world.bodies[pushed].Velocity, FPVector2(FP(2) * Dt, FP(-10) * Dt));
    EXPECT_EQ(world.bodies[pushed].Force, FPVector2::Zero);
    world.Step();
    // The force was cleared by the first step, so X stays put and only gravity adds up.
    EXPECT_EQ(world.bodies[pushed].Velocity, FPVector2(FP(2) * Dt, FP(-10) * Dt * FP(2)));
    EXPECT_EQ(world.bodies[driven].Velocity, FPVector2(1, 0)); // gravity does not steer a kinematic body
}

TEST(SceneStep, RestitutionDecidesTheBounce) {
    struct Case {
        FP restitution;
        double expectedVx;
    };
    for (const Case& c : {Case{FP::One, -10}, Case{FP::Half, -5}, Case{FP::Zero, 0}}) {
        TestWorld world;
        PhysicsBody2D ball = Circle(FP::Half, {10, 0});
        ball.Restitution = c.restitution;
        const std::int32_t b = world.Add(ball, {0, 0});
        // The wall's face is at 3 - 1 = 2, so the ball of radius 0.5 touches it at x = 1.5. At 10
        // / 60 per tick that takes about nine ticks, well inside the 30 run below.
        world.AddStatic(Shape2D::Box({1, 5}), {3, 0});
        world.Build();
        for (int i = 0; i < 30; ++i) world.Step();
        // The wall keeps its default restitution, yet the ball's own value comes through in full:
        // 0.5 turns 10 into -5.
        EXPECT_NEAR(world.bodies[b].Velocity.X.AsDouble(), c.expectedVx, 1e-3) << c.restitution.ToString();
        EXPECT_EQ(world.bodies[b].Velocity.Y, FP::Zero);
        // 700 raw steps allow about 0.01 of remaining overlap.
        EXPECT_LT(world.transforms[b].Position.X, FP(2) - FP::Half + FP::FromRaw(700)) << "kept out of the wall";
    }
}

TEST(SceneStep, EqualBodiesExchangeMomentum) {
    TestWorld world;
    const std::int32_t a = world.Add(Circle(FP::Half, {4, 0}), {0, 0});
    // The circles overlap by 100 raw steps at the start, so a single step is enough to resolve the
    // impact.
    const std::int32_t b = world.Add(Circle(FP::Half), {FP(1) - FP::FromRaw(100), 0});
    // Setting it on one body is enough for an elastic impact. With equal masses the whole speed of
    // 4 then passes to b.
    world.bodies[a].Restitution = FP::One;
    world.Build();
    world.Step();
    EXPECT_NEAR(world.bodies[a].Velocity.X.AsDouble(), 0, 1e-3);
    EXPECT_NEAR(world.bodies[b].Velocity.X.AsDouble(), 4, 1e-3);
}

TEST(SceneStep, FrictionSlowsSlidingOnlyWhenBothSurfacesHaveIt) {
    for (FP friction : {FP::Zero, FP::Half}) {
        TestWorld world;
        world.settings.Gravity = {FP::Zero, FP(-10), FP::Zero};
        PhysicsBody2D block = Box({FP::Half, FP::Half}, {5, 0});
        block.Friction = friction;
        const std::int32_t b = world.Add(block, {0, FP::Half});
        world.AddStatic(Shape2D::Box({100, 1}), {0, -1});
        // The pair's friction is the square root of the product, so a zero on either side removes
        // it. The floor stays at 1 while the block's value varies.
        world.statics.back().Material.Friction = FP::One;
        world.Build();
        for (int i = 0; i < 30; ++i) world.Step();
        // With friction 0.5 a tick takes 0.7071 * 10 / 60 = 0.118 off the speed, so about 1.46 of
        // the initial 5 is left after 30 ticks.
        if (friction == FP::Zero) {
            EXPECT_EQ(world.bodies[b].Velocity.X, FP(5));
        } else {
            // mu = sqrt(0.5 * 1); each tick takes mu * g * dt off the sliding speed.
            EXPECT_NEAR(world.bodies[b].Velocity.X.AsDouble(), 5 - 30 * std::sqrt(0.5) * 10 / 60.0, 0.05);
        }
        EXPECT_NEAR(world.transforms[b].Position.Y.AsDouble(), 0.5, 0.02) << "rests on the floor";
    }
}

TEST(SceneStep, KinematicBodiesPushAndAreNotPushed) {
    TestWorld world;
    PhysicsBody2D pusher = PhysicsBody2D::CreateKinematic(Shape2D::Box({1, 1}), {});
    pusher.Velocity = {3, 0};
    const std::int32_t k = world.Add(pusher, {0, 0});
    // The pusher's right face is at x = 1, so the circle starts in exact contact with it.
    const std::int32_t d = world.Add(Circle(FP::Half), {FP(1) + FP::Half, 0});
    world.Build();
    for (int i = 0; i < 20; ++i) world.Step();
    EXPECT_EQ(world.bodies[k].Velocity, FPVector2(3, 0));
    EXPECT_EQ(world.transforms[k].Position.X, FP(3) * Dt * FP(20));
    // This is a loose bound: the circle would be at +1.5 without any overlap, and at +1 its centre
    // would lie on the pusher's face.
    EXPECT_GE(world.transforms[d].Position.X, world.transforms[k].Position.X + FP(1));
}

TEST(SceneStep, LayerMatrixDecidesWhichPairsMeet) {
    for (bool touching : {false, true}) {
        TestWorld world;
        world.layers = CollisionLayerMatrix::AllTouching();
        // This one entry governs two pairs, a with b and a with the static. The third pair, b with
        // the static, has centres exactly 2 apart, so it also relies on bare contact being
        // counted.
        world.layers.Set(3, 4, touching);
        PhysicsBody2D a = Circle(FP::One);
        a.Layer = 3;
        PhysicsBody2D b = Circle(FP::One);
        b.Layer = 4;
        world.Add(a, {0, 0});
        world.Add(b, {1, 0});
        world.AddStatic(Shape2D::Circle(1), {-1, 0}, FP::Zero, false, 4);
        world.Build();
        Recorder recorder;
        world.Step(&recorder);
        EXPECT_EQ(recorder.contacts.size(), touching ? 3u : 1u) << "the b-static pair shares layer 4";
    }
    // Without a matrix of its own the scene reads the settings' table; both directions must agree.
    TestWorld world;
    world.Add(Circle(FP::One), {0, 0});
    world.Add(Circle(FP::One), {1, 0});
    // Bit 0 in the mask of layer 0 lets that layer touch itself.
    world.settings.LayerMasks[0] = 1;
    world.Build();
    // This second scene shares the entries but gets no layer matrix, so the table in the settings
    // decides.
    PhysicsScene2D scene(&world.settings, world.scene->Entries(), nullptr, {}, nullptr);
    Recorder recorder;
    scene.Step(FP::Zero, &recorder);
    EXPECT_EQ(recorder.contacts.size(), 1u);
    EXPECT_TRUE(scene.LayersTouch(0, 0));
    // Layer 0 now accepts layer 1, but layer 1 accepts nothing, so the pair is refused. Bit 0 is
    // clear as well, so layer 0 no longer touches itself. The existing scene sees the edit without
    // a rebuild.
    world.settings.LayerMasks[0] = 2;
    world.settings.LayerMasks[1] = 0;
    EXPECT_FALSE(scene.LayersTouch(0, 1));
    EXPECT_FALSE(scene.LayersTouch(0, 0));
}

TEST(SceneStep, TriggersAreReportedButNeverResolved) {
    TestWorld world;
    PhysicsBody2D trigger = Circle(FP::One);
    trigger.SetTrigger(true);
    const std::int32_t t = world.Add(trigger, {0, 0});
    PhysicsBody2D otherTrigger = trigger;
    world.Add(otherTrigger, {FP::Half, 0});
    const std::int32_t solid = world.Add(Circle(FP::One, {-2, 0}), {1, 0});
    world.AddStatic(Shape2D::Box({FP::Half, FP::Half}), {-FP::Half, -1});       // solid static under both triggers
    world.AddStatic(Shape2D::Circle(1), {FP(1) + FP::Half, 0}, FP::Zero, true); // static trigger on the solid body
    world.Build();
    Recorder recorder;
    // A zero time step leaves the bodies where they were placed although one of them has velocity.
    world.Step(&recorder, FP::Zero);
    std::vector<std::tuple<int, int, bool, bool>> seen;
    seen.reserve(recorder.contacts.size());
    for (const Contact2D& c : recorder.contacts) seen.emplace_back(c.A.Index, c.B.Index, c.B.IsStatic, c.IsTrigger());
    // For each body the later bodies come first, then the statics, each by index. The solid body
    // has no entry with static 0: the nearest point of that box is (0, -0.5), about 1.118 from its
    // centre and so outside its radius of 1.
    const std::vector<std::tuple<int, int, bool, bool>> expected{
        {0, 1, false, true}, {0, 2, false, true}, {0, 0, true, true}, {0, 1, true, true},
        {1, 2, false, true}, {1, 0, true, true},  {1, 1, true, true}, {2, 1, true, true}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(world.bodies[t].Velocity, FPVector2::Zero);
    EXPECT_EQ(world.bodies[solid].Velocity, FPVector2(-2, 0)) << "it touches only triggers";
}

TEST(SceneStep, ContactsAtRestAreReportedEveryTick) {
    TestWorld world;
    world.settings.Gravity = {FP::Zero, FP(-10), FP::Zero};
    world.Add(Box({FP::Half, FP::Half}), {0, FP::Half});
    world.AddStatic(Shape2D::Box({10, 1}), {0, -1});
    world.Build();
    Recorder recorder;
    for (int i = 0; i < 60; ++i) world.Step(&recorder);
    // Resolution must leave the box touching the floor. If it were pushed clear, some ticks would
    // report nothing.
    EXPECT_EQ(recorder.contacts.size(), 60u);
}

TEST(SceneStep, EachPairIsReportedOncePerStepWhateverTheSubsteps) {
    TestWorld world;
    world.settings.Substeps = 4;
    world.Add(Circle(FP::One), {0, 0});
    world.Add(Circle(FP::One), {1, 0});
    world.Add(Circle(FP::One), {0, 1});
    world.AddStatic(Shape2D::Circle(1), {1, 1});
    world.Build();
    Recorder recorder;
    recorder.verdict = false;
    world.Step(&recorder);
    std::vector<std::pair<int, int>> order;
    order.reserve(recorder.contacts.size());
    for (const Contact2D& c : recorder.contacts)
        order.emplace_back(c.A.Index, c.B.IsStatic ? 10 + c.B.Index : c.B.Index);
    // Adding 10 to static indices keeps them apart from bodies. All six pairs overlap, and each
    // appears once despite four substeps.
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 10}, {1, 2}, {1, 10}, {2, 10}}));
    for (const PhysicsBody2D& body : world.bodies)
        EXPECT_EQ(body.Velocity, FPVector2::Zero) << "vetoed in every substep";
}

TEST(SceneStep, BroadRadiusHoldsTheShape) {
    TestWorld world;
    world.polygons[4] = ConvexPolygon2D::FromVertices(std::vector<FPVector2>{{0, 3}, {-1, -1}, {1, -1}});
    world.Build();
    PhysicsBody2D circle = Circle(FP(2));
    circle.ShapeOffset = {5, 5};
    PhysicsBody2D box = Box({3, 4});
    box.Radius = FP::Half;
    const PhysicsBody2D polygon = PhysicsBody2D::CreateDynamic(Shape2D::Polygon(4), FP::One, {});
    // The offset of (5, 5) is not part of the radius, so callers have to account for it
    // separately.
    EXPECT_EQ(world.scene->BroadRadius(circle), FP(2));
    // The half diagonal of 3 and 4 is 5, and the box's own rounding radius of 0.5 is added to it.
    EXPECT_EQ(world.scene->BroadRadius(box), FP(5) + FP::Half);
    EXPECT_EQ(world.scene->BroadRadius(polygon), FP(3));
}

TEST(SceneStep, DisabledAndShapelessBodiesAreInert) {
    TestWorld world;
    world.Add(PhysicsBody2D{}, {0, 0});
    PhysicsBody2D shapeless = Circle(FP::One, {1, 0});
    shapeless.Shape = ShapeType::None;
    const std::int32_t moving = world.Add(shapeless, {0, 0});
    // This circle overlaps both others, so the empty contact list below is not just a matter of
    // distance.
    world.Add(Circle(FP::One), {0, 0});
    world.Build();
    Recorder recorder;
    world.Step(&recorder);
    EXPECT_TRUE(recorder.contacts.empty());
    EXPECT_EQ(world.transforms[0].Position, FPVector2::Zero);
    EXPECT_EQ(world.transforms[moving].Position, FPVector2(Dt, 0)) << "moves, but touches nothing";
}

// Bodies come from snapshots and maps from files: odd values must not crash the step.
TEST(SceneStep, OddValuesAreContained) {
    TestWorld world;
    ConvexPolygon2D tooLarge;
    // The members are filled directly, which bypasses the checks in FromVertices. On a unit circle
    // around the origin each vertex is also its own outward direction.
    for (int i = 0; i < 40; ++i) {
        tooLarge.Vertices.push_back(FPMath::Forward(FP::PiTimes2 * FP(i) / FP(40)));
        tooLarge.Normals.push_back(tooLarge.Vertices.back());
    }
    world.polygons[1] = tooLarge;
    // 2^46 is 2^62 in raw steps, so the span between these two statics is 2^63, one more than a
    // signed 64-bit value can hold. The index has to cope with that extent.
    world.AddStatic(Shape2D::Circle(1), {FP::FromInt(std::int64_t{1} << 46), 0});
    world.AddStatic(Shape2D::Circle(1), {-FP::FromInt(std::int64_t{1} << 46), 0});
    PhysicsBody2D strange = Circle(FP::One);
    strange.Shape = static_cast<ShapeType>(77);
    world.Add(strange, {0, 0});
    PhysicsBody2D highLayer = Circle(FP::One);
    highLayer.Layer = 40;
    highLayer.Friction = FP::MaxValue;
    world.Add(highLayer, {0, 0});
    PhysicsBody2D rough = Circle(FP::One, {0, 1});
    rough.Friction = FP::MaxValue;
    world.Add(rough, {1, 0});
    world.layers = {};
    // Only layers 8 and 0 may meet. The low five bits of 40 give 8, so highLayer meets rough, and
    // their two maximal frictions have to be combined without overflow.
    world.layers.Set(8, 0, true);
    world.Build();
    Recorder recorder;
    EXPECT_NO_THROW(world.Step(&recorder));
    ASSERT_EQ(recorder.contacts.size(), 1u) << "layer 40 is layer 8; the unknown shape touches nothing";
    EXPECT_EQ(world.scene->OverlapCircle({FP::FromInt(std::int64_t{1} << 46), 0}, FP::One, ~0u).Size(), 1u);

    world.bodies[0] = PhysicsBody2D::CreateDynamic(Shape2D::Polygon(1), FP::One, {});
    // Build accepted the 40-vertex polygon because nothing used it yet; it is refused once a body
    // takes it into a step.
    EXPECT_THROW(world.Step(&recorder), std::invalid_argument);
}

TEST(SceneStep, FastBodiesDoNotPassThroughThinWalls) {
    for (bool trigger : {false, true}) {
        TestWorld world;
        PhysicsBody2D bullet = Circle(FP::One / FP(10), {120, 0});
        bullet.Restitution = FP::One;
        bullet.SetTrigger(trigger);
        const std::int32_t b = world.Add(bullet, {0, 0});
        // The wall covers x from 1.45 to 1.55. The bullet of radius 0.1 goes from 0 to about 2 in
        // one tick and overlaps the wall at neither end, so testing end positions alone would miss
        // it.
        world.AddStatic(Shape2D::Box({FP::One / FP(20), 5}), {FP(1) + FP::Half, 0});
        world.Build();
        Recorder recorder;
        world.Step(&recorder);
        ASSERT_EQ(recorder.contacts.size(), 1u) << "two units in one tick still meet the wall";
        if (trigger) {
            EXPECT_EQ(world.bodies[b].Velocity, FPVector2(120, 0));
        } else {
            EXPECT_EQ(world.bodies[b].Velocity, FPVector2(-120, 0));
            EXPECT_LT(world.transforms[b].Position.X, FP(1) + FP::Half);
        }
    }
}
