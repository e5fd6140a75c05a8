/*
 * Convex polygon data is made here in two ways and compared: FromVertices works on fixed-point
 * vertices, while BakeConvexPolygon takes a floating-point outline whose result is loaded through
 * FromBaked. Both must give the same vertices in the same order, with normals that agree within a
 * small rounding error. Malformed outlines end in std::invalid_argument. A polygon id that was not
 * registered fails in Build for a static, but only in Step for a body.
 */
#include "platform/kit/fp_math.h"
#include "platform/kit/physics/polygon_bake.h"
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kit;
using namespace kit::testing;

TEST(ConvexPolygon, WindsCounterClockwiseWithOutwardNormals) {
    const FPVector2 clockwise[] = {{0, 1}, {1, -1}, {-1, -1}};
    const ConvexPolygon2D polygon = ConvexPolygon2D::FromVertices(clockwise);
    // The clockwise input comes back reversed, starting at its last vertex. Normal i belongs to
    // the edge from vertex i to the next one: (1,-1) to (0,1) runs along (-1,2), whose right-hand
    // perpendicular is (2,1).
    EXPECT_EQ(polygon.Vertices, (std::vector<FPVector2>{{-1, -1}, {1, -1}, {0, 1}}));
    ASSERT_EQ(polygon.Normals.size(), 3u);
    EXPECT_EQ(polygon.Normals[0], FPVector2(0, -1));
    EXPECT_EQ(polygon.Normals[1], FPMath::Normalize({2, 1}));
    EXPECT_EQ(polygon.Normals[2], FPMath::Normalize({-2, 1}));
    EXPECT_EQ(polygon.BroadRadius, FPMath::Magnitude({1, 1}));
}

TEST(ConvexPolygon, RejectsWhatIsNotAConvexPolygon) {
    const std::vector<std::vector<FPVector2>> bad{
        {{0, 0}, {1, 0}},                         // too few
        {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}, // concave
        {{0, 0}, {1, 0}, {1, 0}, {0, 1}},         // repeated vertex
        {{0, 0}, {1, 0}, {2, 0}, {1, 1}},         // three in a line
    };
    for (const auto& vertices : bad) EXPECT_THROW((void)ConvexPolygon2D::FromVertices(vertices), std::invalid_argument);
    const FPVector2 square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const FPVector2 twoNormals[] = {{0, -1}, {1, 0}};
    EXPECT_THROW((void)ConvexPolygon2D::FromBaked(square, twoNormals), std::invalid_argument);
}

TEST(ConvexPolygon, TheBakeAgreesWithTheIntegerBuild) {
    const std::vector<BakePoint> outline{{0.0, 2.0}, {1.5, 0.5}, {1.0, -1.0}, {-1.0, -1.25}, {-1.75, 0.25}};
    // This outline is clockwise, so the bake has to reverse it and start at the same vertex as
    // FromVertices, or the comparison by index fails.
    EXPECT_FALSE(BakeIsCounterClockwise(outline));
    const BakedPolygon baked = BakeConvexPolygon(outline);
    std::vector<FPVector2> vertices;
    vertices.reserve(outline.size());
    for (const BakePoint& p : outline) vertices.emplace_back(FP::FromDouble(p[0]), FP::FromDouble(p[1]));
    const ConvexPolygon2D built = ConvexPolygon2D::FromVertices(vertices);
    const ConvexPolygon2D loaded = ConvexPolygon2D::FromBaked(baked.Vertices, baked.Normals);
    ASSERT_EQ(loaded.Vertices.size(), built.Vertices.size());
    for (std::size_t i = 0; i < built.Vertices.size(); ++i) {
        // The coordinates are multiples of 0.25 and convert exactly; the normals have to be
        // normalised, so they get a tolerance.
        EXPECT_EQ(loaded.Vertices[i], built.Vertices[i]);
        EXPECT_NEAR(loaded.Normals[i].X.AsDouble(), built.Normals[i].X.AsDouble(), 2e-5);
        EXPECT_NEAR(loaded.Normals[i].Y.AsDouble(), built.Normals[i].Y.AsDouble(), 2e-5);
    }
    EXPECT_THROW((void)BakeConvexPolygon(std::vector<BakePoint>{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}),
                 std::invalid_argument);
}

TEST(ConvexPolygon, UnknownPolygonAssetsAreErrors) {
    TestWorld world;
    world.AddStatic(Shape2D::Polygon(99), {0, 0});
    EXPECT_THROW(world.Build(), std::invalid_argument);

    TestWorld bodies;
    bodies.Add(PhysicsBody2D::CreateDynamic(Shape2D::Polygon(98), FP::One, {}), {0, 0});
    bodies.Build();
    EXPECT_THROW(bodies.Step(), std::out_of_range);
}
