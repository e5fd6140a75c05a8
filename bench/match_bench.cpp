#include "client/match/arena/practice_arena.h"
#include "client/match/local_player_queries.h"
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
#include <memory>

namespace {

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Heroes() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return 0;
    int count = 0;
    auto all = frame->GetAllCharacters();
    while (all.Next()) ++count;
    return count;
}

// One rendered frame of a local match of 15 heroes (the player and 14 bots) at 720p: the simulation's ticks,
// the views, the hero views, cameras, input and the overlay of nameplates and health bars. "gameMs" is the
// processor time of the frame without drawing; "drawMs" the processor time of issuing the draws, of which the
// software driver's rasterising is the greater part; "drawCalls" per frame.
void ClientFrame(benchmark::State& state) {
    engine::GlContext context;
    const client::PracticeArena arena = client::PracticeArena::Build();
    engine::World world;
    world.SetScreenSize({1280, 720});
    client::LocalMatchOptions options;
    options.bots = 14;
    client::BuildLocalMatchScene(world, arena, options);
    engine::SceneRenderer renderer([] { return glm::ivec2(1280, 720); });
    client::MatchOverlay overlay;
    renderer.AddOverlay(overlay.Pass());
    for (int i = 0; i < 600 && Heroes() < 15; ++i) world.RunFrame(1.0f / 60);
    double game = 0, draw = 0;
    std::int64_t drawCalls = 0;
    for (auto _ : state) {
        const double start = ProcessSeconds();
        world.RunFrame(1.0f / 60);
        const double simulated = ProcessSeconds();
        engine::TakeFrameStats();
        benchmark::DoNotOptimize(renderer.RenderToImage(world, {1280, 720}));
        drawCalls += engine::TakeFrameStats().drawCalls;
        draw += ProcessSeconds() - simulated;
        game += simulated - start;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["heroes"] = Heroes();
    state.counters["gameMs"] = game * 1000 / frames;
    state.counters["drawMs"] = draw * 1000 / frames;
    state.counters["drawCalls"] = static_cast<double>(drawCalls) / frames;
    client::SimRunner::ShutdownAll();
}
BENCHMARK(ClientFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
