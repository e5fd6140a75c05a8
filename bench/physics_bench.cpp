#include "platform/kit/physics/physics_scene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace kit;

struct CountingListener final : ContactListener2D {
    std::int64_t contacts = 0;
    bool OnContact(PhysicsScene2D&, const Contact2D&) override {
        ++contacts;
        return true;
    }
};

// A match-sized map: 400 static boxes in a 20 x 20 lattice with lanes between them, and 15 heroes running about.
// Each hero's slot sits among 160 slots as it does in an entity block, most of them disabled.
struct Arena {
    std::vector<StaticCollider2D> statics;
    std::unique_ptr<StaticColliderIndex> index;
    PhysicsSettings settings = DefaultPhysicsSettings();
    std::vector<PhysicsBody2D> bodies = std::vector<PhysicsBody2D>(160);
    std::vector<Transform2D> transforms = std::vector<Transform2D>(160);
    std::unique_ptr<PhysicsScene2D> scene;

    Arena() {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                statics.push_back({Shape2D::Box({FP::One, FP::Half + FP::FromRaw(1000 * (x % 7))}),
                                   {FP(x * 6 - 60), FP(y * 6 - 60)},
                                   FP::FromRaw(9000 * ((x + y) % 5)),
                                   0,
                                   x % 11 == 0,
                                   {}});
        index = std::make_unique<StaticColliderIndex>(statics, PolygonLookup{});
        std::vector<BodyEntry> entries;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            if (i % 10 == 3 && i / 10 < 15) {
                bodies[i] = PhysicsBody2D::CreateDynamic(Shape2D::Circle(FP::Half), FP::One, {});
                const auto k = static_cast<int>(i / 10);
                bodies[i].Velocity = {FP(k % 5 - 2) * FP(3), FP(k % 3 - 1) * FP(4) + FP::Half};
                transforms[i].Position = {FP(k * 6 - 45) + FP(3), FP(k % 4 * 6) + FP(3)};
            }
            entries.push_back({&bodies[i], &bodies[i], &transforms[i], static_cast<std::uint32_t>(i)});
        }
        for (std::int32_t& mask : settings.LayerMasks) mask = -1;
        scene = std::make_unique<PhysicsScene2D>(&settings, entries, index.get(), PolygonLookup{}, nullptr);
    }
};

// Line-of-sight tests as collision filters run them: a short overlap and a line cast between two heroes.
void PhysicsLineOfSightQueries(benchmark::State& state) {
    Arena arena;
    std::size_t hits = 0;
    for (auto _ : state) {
        const FPVector2 from = arena.transforms[3].Position;
        const FPVector2 to = arena.transforms[53].Position;
        hits += arena.scene->OverlapCircle(from, FP::FromRaw(655), 1).Size();
        hits += arena.scene->LineCastAll(from, to, 1).Size();
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(PhysicsLineOfSightQueries);

// One tick of the arena, every contact resolved.
void PhysicsStepHeroesAmongStaticBoxes(benchmark::State& state) {
    Arena arena;
    PhysicsScene2D& scene = *arena.scene;
    std::vector<PhysicsBody2D>& bodies = arena.bodies;
    CountingListener listener;
    const FP dt = FP::One / FP(60);
    std::int64_t ticks = 0;
    for (auto _ : state) {
        scene.Step(dt, &listener);
        // Heroes turn around now and then, as their input would make them.
        if (++ticks % 90 == 0)
            for (PhysicsBody2D& body : bodies) body.Velocity = {-body.Velocity.Y, body.Velocity.X};
        benchmark::ClobberMemory();
    }
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(listener.contacts) /
                                                         static_cast<double>(std::max<std::int64_t>(ticks, 1)));
}
BENCHMARK(PhysicsStepHeroesAmongStaticBoxes);

} // namespace
