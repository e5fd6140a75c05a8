/*
 * Checks that stepping a physics scene and querying it from contact callbacks stops allocating
 * once the scene has warmed up. The global operator new is replaced to count calls, and the test
 * compares the count before and after 200 steps.
 */
#include "tests/kit/physics/test_world.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::int64_t> allocations{0};
}

// Counts every allocation of this test program.
void* operator new(std::size_t size) {
    ++allocations;
    // malloc may return null for a size of zero, but operator new must not, so one byte is asked
    // for instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    // Memory comes from malloc above, so both forms of delete have to give it back with free.
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace kit;
using namespace kit::testing;

namespace {

struct QueryingListener final : ContactListener2D {
    std::size_t seen = 0;
    bool OnContact(PhysicsScene2D& scene, const Contact2D& contact) override {
        const HitList around = scene.OverlapCircle(contact.Manifold.Point, FP::One, ~0u);
        // The outer list is still being walked while more queries run, so several results are live
        // at once.
        for (const QueryHit& hit : around) seen += scene.LineCastAll(contact.Manifold.Point, hit.Point, ~0u).Size();
        seen += scene.RayCastAll(contact.Manifold.Point, {1, 1}, FP::MaxValue, ~0u).Size();
        seen += scene.LineCast({0, 0}, contact.Manifold.Point, ~0u).has_value() ? 1 : 0;
        return true;
    }
};

} // namespace

TEST(SceneAllocation, AWarmSceneStepsAndQueriesWithoutAllocating) {
    TestWorld world;
    const FPVector2 square[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    world.polygons[3] = ConvexPolygon2D::FromVertices(square);
    // Forty boxes in five rows of eight, four units apart.
    for (int i = 0; i < 40; ++i) world.AddStatic(Shape2D::Box({1, 1}), {FP(i % 8 * 4 - 16), FP(i / 8 * 4 - 10)});
    world.AddStatic(Shape2D::Polygon(3), {20, 0});
    for (int i = 0; i < 12; ++i) {
        PhysicsBody2D body = i % 4 == 3 ? PhysicsBody2D::CreateDynamic(Shape2D::Polygon(3), FP::One, {})
                                        : Circle(FP::Half, {FP(i % 5 - 2) * FP(4), FP(i % 3 - 1) * FP(5)});
        // Full restitution keeps the bodies bouncing, so contacts go on during the measured steps.
        body.Restitution = FP::One;
        world.Add(body, {FP(i * 3 - 18), FP(i % 3)});
    }
    world.Build();
    QueryingListener listener;
    // These steps come before the count is taken, giving the scene's storage time to grow to its
    // working size.
    for (int i = 0; i < 30; ++i) world.Step(&listener);
    // Guards against an empty pass: without contacts the listener would run no queries and zero
    // allocations would prove little.
    const std::size_t seenBefore = listener.seen;
    const std::int64_t before = allocations.load();
    for (int i = 0; i < 200; ++i) world.Step(&listener);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(listener.seen, seenBefore) << "contacts and queries happened while counting";
}
