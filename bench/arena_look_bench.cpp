#include "client/match/arena/practice_arena.h"
#include "client/match/match_overlay.h"
#include "client/match/match_scene.h"
#include "client/match/sim_runner.h"
#include "platform/engine/graphics/scene_renderer.h"
#include "platform/engine/render/frame_stats.h"
#include "platform/engine/render/gl_context.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int LiveHeroes() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return 0;
    int count = 0;
    auto all = frame->GetAllCharacters();
    while (all.Next()) ++count;
    return count;
}

/// The baked content beside the program: "<exe dir>/../content".
std::filesystem::path BakedContent() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

// One rendered frame of a local match of 15 heroes at 720p on a baked arena drawn in its theme's tiles, with the
// baked heroes and effects: counters as in ClientFrame. Argument 0 is the map (0 Quarry, 1 Harbour, 2 Orchard).
void ClientFrameOnBakedArena(benchmark::State& state) {
    static const char* const Maps[] = {"Quarry", "Harbour", "Orchard"};
    engine::GlContext context;
    auto arena = client::PracticeArena::FromBakedContent(BakedContent());
    if (!arena) {
        state.SkipWithError("no baked content beside the program");
        return;
    }
    engine::World world;
    world.SetScreenSize({1280, 720});
    client::LocalMatchOptions options;
    options.bots = 14;
    options.map = Maps[state.range(0)];
    client::BuildLocalMatchScene(world, *arena, options);
    engine::SceneRenderer renderer([] { return glm::ivec2(1280, 720); });
    client::MatchOverlay overlay;
    renderer.AddOverlay(overlay.Pass());
    for (int i = 0; i < 900 && LiveHeroes() < 15; ++i) world.RunFrame(1.0f / 60);
    double game = 0, draw = 0;
    std::int64_t drawCalls = 0;
    for (auto _ : state) {
        const double start = CpuSeconds();
        world.RunFrame(1.0f / 60);
        const double simulated = CpuSeconds();
        engine::TakeFrameStats();
        benchmark::DoNotOptimize(renderer.RenderToImage(world, {1280, 720}));
        drawCalls += engine::TakeFrameStats().drawCalls;
        draw += CpuSeconds() - simulated;
        game += simulated - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.SetLabel(Maps[state.range(0)]);
    state.counters["heroes"] = LiveHeroes();
    state.counters["gameMs"] = game * 1000 / frames;
    state.counters["drawMs"] = draw * 1000 / frames;
    state.counters["drawCalls"] = static_cast<double>(drawCalls) / frames;
    client::SimRunner::ShutdownAll();
}
BENCHMARK(ClientFrameOnBakedArena)->Unit(benchmark::kMillisecond)->Iterations(300)->DenseRange(0, 2);

} // namespace
