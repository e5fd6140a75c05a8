#include "platform/kit/physics/physics_scene.h"

#include <benchmark/benchmark.h>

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
void PhysicsStepHeroesAmongStaticBoxes(benchmark::State& state) {
    std::vector<StaticCollider2D> statics;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            statics.push_back({Shape2D::Box({FP::One, FP::Half + FP::FromRaw(1000 * (x % 7))}),
                               {FP(x * 6 - 60), FP(y * 6 - 60)},
                               FP::FromRaw(9000 * ((x + y) % 5)),
                               0,
                               x % 11 == 0,
                               {}});
    const StaticColliderIndex index(statics, {});
    PhysicsSettings settings = DefaultPhysicsSettings();
    std::vector<PhysicsBody2D> bodies(160);
    std::vector<Transform2D> transforms(160);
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
    PhysicsScene2D scene(&settings, entries, &index, {}, nullptr);
    const CollisionLayerMatrix all = CollisionLayerMatrix::AllTouching();
    for (std::int32_t a = 0; a < 32; ++a) settings.LayerMasks[a] = static_cast<std::int32_t>(all.Masks[0]);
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
