/*
 * Line casts, ray casts and circle overlaps are checked against a small world with distances that
 * can be worked out by hand, then against a brute-force scan. Corridor builds the fixed world, and
 * Targets reduces a hit list to static flag and index, so that one comparison covers both content
 * and order. Casts sort by distance, while overlaps list bodies in entry order and then statics.
 * Layer masks hold one bit per layer, and the queries read the bodies as they are at the time of
 * the call.
 */
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kit;
using namespace kit::testing;

namespace {

// Along the x axis: a body circle at x=4 (layer 1), a wall box at x=10 (layer 2), a trigger circle at x=4 on the
// same spot as the body (entry 1) and a far wall at x=1'000'000 (layer 2).
struct Corridor : TestWorld {
    // The trigger keeps its default layer. Statics have an index sequence of their own: near wall
    // 0, far wall 1, and the circle at (4, 20) is 2.
    Corridor() {
        PhysicsBody2D body = Circle(FP::One);
        body.Layer = 1;
        Add(body, {4, 0});
        PhysicsBody2D trigger = Circle(FP::Half);
        trigger.SetTrigger(true);
        Add(trigger, {4, 0});
        AddStatic(Shape2D::Box({1, 3}), {10, 0}, FP::Zero, false, 2);
        AddStatic(Shape2D::Box({1, 3}), {FP::FromInt(1'000'000), 0}, FP::Zero, false, 2);
        AddStatic(Shape2D::Circle(1), {4, 20}, FP::Zero, false, 2);
        Build();
    }
};

std::vector<std::pair<bool, int>> Targets(const HitList& hits) {
    std::vector<std::pair<bool, int>> targets;
    for (const QueryHit& hit : hits) targets.emplace_back(hit.Collider.IsStatic, hit.Collider.Index);
    return targets;
}

} // namespace

TEST(SceneQueries, LineCastFindsTheNearestHitOnTheMask) {
    Corridor world;
    const auto nearest = world.scene->LineCast({0, 0}, {20, 0}, ~0u);
    if (!nearest) FAIL() << "the line hit nothing";
    const QueryHit& first = *nearest;
    EXPECT_EQ(first.Collider.Index, 0);
    EXPECT_FALSE(first.Collider.IsStatic);
    // The circle's centre is at 4 and its radius is 1, so its near side is at 3.
    EXPECT_EQ(first.Distance, FP(3));
    EXPECT_EQ(first.Point, FPVector2(3, 0));
    EXPECT_EQ(first.Normal, FPVector2(-1, 0));

    const auto wallHit = world.scene->LineCast({0, 0}, {20, 0}, 1u << 2);
    if (!wallHit) FAIL() << "the line missed the wall";
    const QueryHit& wall = *wallHit;
    EXPECT_TRUE(wall.Collider.IsStatic);
    EXPECT_EQ(wall.Collider.Index, 0);
    // Box takes half extents, so the wall centred at x=10 begins at 9. That is also why the cast
    // ending at 8 misses it.
    EXPECT_EQ(wall.Distance, FP(9));
    EXPECT_EQ(wall.Normal, FPVector2(-1, 0));
    EXPECT_FALSE(world.scene->LineCast({0, 0}, {8, 0}, 1u << 2).has_value()) << "stops at its end";
    EXPECT_FALSE(world.scene->LineCast({0, 0}, {20, 0}, 1u << 5).has_value());
}

TEST(SceneQueries, AllHitsAreSortedByDistanceThenBodiesBeforeStatics) {
    Corridor world;
    const HitList hits = world.scene->LineCastAll({0, 0}, {20, 0}, ~0u);
    // The trigger's near side is at 4 - 0.5 = 3.5, which puts it after the body at 3; the far wall
    // lies beyond the end of the line.
    EXPECT_EQ(Targets(hits), (std::vector<std::pair<bool, int>>{{false, 0}, {false, 1}, {true, 0}}));
    EXPECT_EQ(hits[1].Distance, FP(3) + FP::Half);
    EXPECT_TRUE(hits[1].Collider.IsTrigger);
    EXPECT_EQ(hits[1].Collider.UserId, 101u);
    // From inside a collider the hit is at distance 0.
    const HitList inside = world.scene->LineCastAll({4, 0}, {4, 30}, ~0u);
    // The start point is inside both circles, so they tie at distance 0 and keep entry order. The
    // static circle begins at y = 20 - 1 = 19.
    EXPECT_EQ(Targets(inside), (std::vector<std::pair<bool, int>>{{false, 0}, {false, 1}, {true, 2}}));
    EXPECT_EQ(inside[0].Distance, FP::Zero);
    EXPECT_EQ(inside[2].Distance, FP(19));
}

TEST(SceneQueries, RaysOfAnyLengthDoNotOverflow) {
    Corridor world;
    for (FP distance : {FP::MaxValue, FP::UseableMax, FP::FromInt(2'000'000)}) {
        // A direction of three raw steps must be brought to unit length without losing it to
        // rounding, and the end point of the longest ray must not wrap around.
        const HitList hits = world.scene->RayCastAll({0, 0}, {FP::FromRaw(3), 0}, distance, 1u << 2);
        ASSERT_EQ(Targets(hits), (std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}})) << distance.ToString();
        EXPECT_EQ(hits[1].Distance, FP::FromInt(999'999));
    }
    EXPECT_TRUE(world.scene->RayCastAll({0, 0}, {-1, 0}, FP::MaxValue, ~0u).Empty());
    EXPECT_TRUE(world.scene->RayCastAll({0, 0}, {1, 0}, FP(-1), ~0u).Empty());
    // A zero direction cannot be normalised and is an error, unlike a negative distance, which
    // just finds nothing.
    EXPECT_THROW((void)world.scene->RayCastAll({0, 0}, FPVector2::Zero, FP::One, ~0u), std::invalid_argument);
}

TEST(SceneQueries, OverlapListsBodiesInEntryOrderThenStatics) {
    Corridor world;
    // The radius is 2.25, so the circle spans x from 4.75 to 9.25. It reaches the body, which ends
    // at 5, and the wall, which begins at 9, but not the trigger, which ends at 4.5.
    const HitList hits = world.scene->OverlapCircle({7, 0}, FP(2) + FP::Half / FP(2), ~0u);
    EXPECT_EQ(Targets(hits), (std::vector<std::pair<bool, int>>{{false, 0}, {true, 0}}));
    EXPECT_EQ(hits[0].Normal, FPVector2(-1, 0));
    const HitList tiny = world.scene->OverlapCircle({4, 0}, FP::FromRaw(655), ~0u);
    EXPECT_EQ(Targets(tiny), (std::vector<std::pair<bool, int>>{{false, 0}, {false, 1}}));
    EXPECT_TRUE(world.scene->OverlapCircle({4, 0}, FP::One, 1u << 3).Empty());
    // No rebuild follows, so the query has to check the enabled state itself.
    world.bodies[0].SetEnabled(false);
    EXPECT_EQ(Targets(world.scene->OverlapCircle({4, 0}, FP::One, ~0u)),
              (std::vector<std::pair<bool, int>>{{false, 1}}));
}

TEST(SceneQueries, GridAnswersLikeAFullScan) {
    // Many small statics across a wide map: every overlap the grid finds matches a scan of all colliders.
    TestWorld world;
    std::uint32_t state = 12345;
    const auto next = [&state](int range) {
        // The shift drops the low bits, which repeat after short periods in a generator with a
        // power-of-two modulus.
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int i = 0; i < 300; ++i) {
        const FPVector2 at{FP(next(400) - 200), FP(next(300) - 150)};
        if (i % 3 == 0) {
            world.AddStatic(Shape2D::Circle(FP(1 + next(3))), at);
        } else {
            // 400000 raw steps are about 6.1 radians, so the boxes take nearly a full turn of
            // angles.
            world.AddStatic(Shape2D::Box({FP(1 + next(4)), FP::Half}), at, FP::FromRaw(next(400000)));
        }
    }
    world.Build();
    for (int q = 0; q < 200; ++q) {
        const FPVector2 centre{FP(next(440) - 220), FP(next(340) - 170)};
        const FP radius = FP(1 + next(12));
        std::vector<int> expected;
        for (std::int32_t s = 0; s < world.index->Count(); ++s) {
            WorldShape circle;
            circle.Type = ShapeType::Circle;
            circle.Centre = centre;
            circle.Radius = radius;
            circle.Bounds = {{centre.X - radius, centre.Y - radius}, {centre.X + radius, centre.Y + radius}};
            Manifold2D m;
            if (Collide(circle, world.index->Shape(s), m)) expected.push_back(s);
        }
        std::vector<int> found;
        for (const QueryHit& hit : world.scene->OverlapCircle(centre, radius, ~0u)) found.push_back(hit.Collider.Index);
        // Comparing the vectors also demands ascending indices and no duplicates, even for a
        // static that spans several grid cells.
        EXPECT_EQ(found, expected) << q;
    }
    EXPECT_THROW((void)world.index->Collider(300), std::out_of_range);
}
