/*
 * A table of hand-worked shape pairs is run through two routes that must agree. The first places
 * both shapes and calls Collide directly, in both orders. The second puts the same pair into a
 * world, with the other shape once as a body and once as a static, and reads the manifold from the
 * reported contact. ExpectManifold serves both, so a new entry in Cases is covered by both tests.
 */
#include "platform/kit/physics/shape_geometry.h"
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace kit;
using namespace kit::testing;

namespace {

// Shapes name a polygon by this id, and the world test registers the triangle under the same
// number.
constexpr std::int32_t Triangle = 7;

struct Placed {
    Shape2D shape;
    FPVector2 position;
    FP rotation;
};

// The expected normal points from a towards b. The numbers keep their zero defaults for pairs that
// do not touch, and the contact point is compared only where one is given.
struct PairCase {
    const char* name;
    Placed a;
    Placed b;
    bool touching;
    double normalX = 0, normalY = 0, penetration = 0;
    std::optional<std::pair<double, double>> point = std::nullopt;
};

FPVector2 V(double x, double y) {
    return {FP::FromDouble(x), FP::FromDouble(y)};
}

const Shape2D UnitCircle = Shape2D::Circle(1);
const Shape2D UnitBox = Shape2D::Box({1, 1});
const Shape2D HalfBox = Shape2D::Box({FP::Half, FP::Half});

std::vector<PairCase> Cases() {
    // Depths follow from the geometry. Unit circles 1.5 apart overlap by 2 - 1.5 = 0.5, with the
    // point midway between their surfaces at 0.5 and 1. The small circle inside the large one
    // gives 0.2 + 2 - 0.1 = 2.1. On the box corner the offset (0.3, 0.4) has length 0.5, exactly
    // the radius, so the depth is 0. The turned box has its corner at 2.2 - sqrt(2), about 0.786,
    // which is 0.214 inside the face at 1. Equal centres give no direction, so a fixed axis is
    // expected there.
    return {
        {"circles overlapping", {UnitCircle, {0, 0}, {}}, {UnitCircle, V(1.5, 0), {}}, true, 1, 0, 0.5, {{0.75, 0}}},
        {"circles just touching", {UnitCircle, {0, 0}, {}}, {UnitCircle, {2, 0}, {}}, true, 1, 0, 0},
        {"circles apart", {UnitCircle, {0, 0}, {}}, {UnitCircle, V(2.01, 0), {}}, false},
        {"circle inside circle",
         {Shape2D::Circle(0.2_fp), V(0.1, 0), {}},
         {Shape2D::Circle(2), {0, 0}, {}},
         true,
         -1,
         0,
         2.1},
        {"circles with equal centres",
         {UnitCircle, {3, 3}, {}},
         {Shape2D::Circle(FP::Half), {3, 3}, {}},
         true,
         0,
         1,
         1.5},
        {"circle on a box face",
         {Shape2D::Circle(FP::Half), V(0, 1.25), {}},
         {UnitBox, {0, 0}, {}},
         true,
         0,
         -1,
         0.25,
         {{0, 1}}},
        {"circle on a box corner",
         {Shape2D::Circle(FP::Half), V(1.3, 1.4), {}},
         {UnitBox, {0, 0}, {}},
         true,
         -0.6,
         -0.8,
         0,
         {{1, 1}}},
        {"circle inside a box", {Shape2D::Circle(0.25_fp), V(0.5, 0.2), {}}, {UnitBox, {0, 0}, {}}, true, -1, 0, 0.75},
        {"circle off a box corner", {Shape2D::Circle(FP::Half), V(1.4, 1.4), {}}, {UnitBox, {0, 0}, {}}, false},
        {"boxes side by side", {UnitBox, {0, 0}, {}}, {UnitBox, V(1.5, 0.2), {}}, true, 1, 0, 0.5},
        {"box and a turned box",
         {UnitBox, {0, 0}, {}},
         {UnitBox, V(2.2, 0), FP::PiOver4},
         true,
         1,
         0,
         1 - (2.2 - std::sqrt(2.0)),
         {{2.2 - std::sqrt(2.0), 0}}},
        {"turned boxes apart", {UnitBox, {0, 0}, FP::PiOver4}, {UnitBox, V(2.9, 0), FP::PiOver4}, false},
        {"boxes with equal centres", {UnitBox, {5, 5}, {}}, {UnitBox, {5, 5}, {}}, true, 0, -1, 2},
        {"circle under a polygon",
         {Shape2D::Circle(FP::Half), V(0, -1.3), {}},
         {Shape2D::Polygon(Triangle), {0, 0}, {}},
         true,
         0,
         1,
         0.2,
         {{0, -1}}},
        {"box under a polygon", {HalfBox, V(0, -1.4), {}}, {Shape2D::Polygon(Triangle), {0, 0}, {}}, true, 0, 1, 0.1},
        {"polygon on a polygon",
         {Shape2D::Polygon(Triangle), {0, 0}, {}},
         {Shape2D::Polygon(Triangle), V(0, 1.8), {}},
         true,
         0,
         1,
         0.2,
         {{0, 1}}},
        {"polygons apart",
         {Shape2D::Polygon(Triangle), {0, 0}, {}},
         {Shape2D::Polygon(Triangle), V(2.1, 0), {}},
         false},
        {"offset circle on a box",
         {Shape2D::Circle(FP::Half, {0, 2}), V(0, -0.75), {}},
         {UnitBox, {0, 0}, {}},
         true,
         0,
         -1,
         0.25},
    };
}

ConvexPolygon2D TrianglePolygon() {
    // The vertices are already counterclockwise, with a flat base at y = -1 and the tip at y = 1.
    const FPVector2 vertices[] = {{-1, -1}, {1, -1}, {0, 1}};
    return ConvexPolygon2D::FromVertices(vertices);
}

void ExpectManifold(const PairCase& c, const Manifold2D& m, const std::string& where) {
    // One raw fixed-point step. A few of them are allowed because inputs such as 1.3 are rounded
    // on conversion, and placing and normalising round again.
    constexpr double raw = 1.0 / 65536;
    EXPECT_NEAR(m.Normal.X.AsDouble(), c.normalX, 3 * raw) << where;
    EXPECT_NEAR(m.Normal.Y.AsDouble(), c.normalY, 3 * raw) << where;
    EXPECT_NEAR(m.Penetration.AsDouble(), c.penetration, 4 * raw) << where;
    if (c.point) {
        EXPECT_NEAR(m.Point.X.AsDouble(), c.point->first, 4 * raw) << where;
        EXPECT_NEAR(m.Point.Y.AsDouble(), c.point->second, 4 * raw) << where;
    }
}

} // namespace

TEST(ShapePairs, HandWorkedManifolds) {
    const ConvexPolygon2D triangle = TrianglePolygon();
    for (const PairCase& c : Cases()) {
        WorldShapeStorage sa;
        WorldShapeStorage sb;
        // A polygon shape holds just an id, so its vertices are handed over separately; other
        // shapes get null.
        const auto polygonOf = [&](const Shape2D& s) { return s.Type == ShapeType::Polygon ? &triangle : nullptr; };
        const WorldShape a = PlaceShape(c.a.shape, {c.a.position, c.a.rotation}, polygonOf(c.a.shape), sa);
        const WorldShape b = PlaceShape(c.b.shape, {c.b.position, c.b.rotation}, polygonOf(c.b.shape), sb);
        Manifold2D m;
        ASSERT_EQ(Collide(a, b, m), c.touching) << c.name;
        if (c.touching) ExpectManifold(c, m, c.name);
        // The other order gives the opposite normal and the same depth.
        Manifold2D reversed;
        ASSERT_EQ(Collide(b, a, reversed), c.touching) << c.name;
        // With equal centres the normal is a fixed choice that need not flip when the order is
        // swapped. Such cases are recognised by the word "equal" in their name, so a new one has
        // to carry it too.
        if (c.touching && c.normalX * c.normalX + c.normalY * c.normalY > 0 &&
            std::string(c.name).find("equal") == std::string::npos) {
            EXPECT_NEAR(reversed.Normal.X.AsDouble(), -c.normalX, 1e-4) << c.name;
            EXPECT_NEAR(reversed.Normal.Y.AsDouble(), -c.normalY, 1e-4) << c.name;
            EXPECT_NEAR(reversed.Penetration.AsDouble(), c.penetration, 1e-4) << c.name;
        }
    }
}

// The scene reports each pair once, with the body against a second body and against the same shape as a static
// collider, and the report carries both sides.
TEST(ShapePairs, SceneReportsEveryPairAgainstBodiesAndStatics) {
    for (const PairCase& c : Cases()) {
        for (bool againstStatic : {false, true}) {
            TestWorld world;
            world.polygons[Triangle] = TrianglePolygon();
            PhysicsBody2D a = PhysicsBody2D::CreateDynamic(c.a.shape, FP::One, {});
            world.Add(a, c.a.position, c.a.rotation);
            if (againstStatic) {
                world.AddStatic(c.b.shape, c.b.position, c.b.rotation);
            } else {
                world.Add(PhysicsBody2D::CreateDynamic(c.b.shape, FP::One, {}), c.b.position, c.b.rotation);
            }
            world.Build();
            Recorder recorder;
            recorder.verdict = false;
            // With a zero time step the shapes are tested exactly where the table puts them, and
            // the veto set above keeps the pair from being resolved.
            world.Step(&recorder, FP::Zero);
            const std::string where = std::string(c.name) + (againstStatic ? " vs static" : " vs body");
            ASSERT_EQ(recorder.contacts.size(), c.touching ? 1u : 0u) << where;
            if (!c.touching) continue;
            const Contact2D& contact = recorder.contacts[0];
            EXPECT_FALSE(contact.A.IsStatic);
            EXPECT_EQ(contact.A.Index, 0);
            EXPECT_EQ(contact.A.UserId, 100u);
            EXPECT_EQ(contact.B.IsStatic, againstStatic);
            // Bodies and statics are numbered separately: the second body is 1, while the first
            // static is 0.
            EXPECT_EQ(contact.B.Index, againstStatic ? 0 : 1);
            // For a body the report points at the live entry in the world's array, not at a copy;
            // a static has no body to point to.
            EXPECT_EQ(contact.B.Header, againstStatic ? nullptr : &world.bodies[1]);
            // Shape a is side A in both variants, so the table's normal applies without a change
            // of sign.
            ExpectManifold(c, contact.Manifold, where);
        }
    }
}
