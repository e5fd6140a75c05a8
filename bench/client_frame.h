#pragma once

// The measuring loop of the client-frame benchmarks: a local match of the baked content at 720p, run until every
// hero is in, then frames timed in processor time, split into the game's part and the drawing's.

#include "apps/skirlane-sim/allocation_counter.h"
#include "client/match/match_overlay.h"
#include "client/match/sim_runner.h"
#include "client/modes/arena/practice_arena.h"
#include "client/modes/match_scene.h"
#include "platform/engine/gpu/frame_stats.h"
#include "platform/engine/gpu/gl_context.h"
#include "platform/engine/scene_drawing/scene_renderer.h"
#include "platform/engine/world.h"
#include "sim/state/frame.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

namespace benchframe {

/// Processor time of this process, in seconds.
inline double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The heroes in the current frame.
inline int Heroes() {
    sim::Frame* frame = sim::Frame::Current;
    if (frame == nullptr) return 0;
    int count = 0;
    auto all = frame->GetAllCharacters();
    while (all.Next()) ++count;
    return count;
}

/// The baked content beside the program: "<exe dir>/../content".
inline std::filesystem::path BakedContent() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "content";
}

/// Plays `options` on the baked content and times each iteration's frame: "gameMs" is the processor time of the
/// frame without drawing, "drawMs" that of issuing the draws (of which the software driver's rasterising is the
/// greater part), "drawCalls" and "allocations" (heap allocations of the frame without drawing) per frame, and
/// "heroes" at the end. At most `warmUpFrames` frames are run before the
/// timing while heroes are still missing.
inline void MeasureClientFrames(benchmark::State& state, const client::LocalMatchOptions& options, int warmUpFrames) {
    engine::GlContext context;
    auto arena = client::PracticeArena::FromBakedContent(BakedContent());
    if (!arena) {
        state.SkipWithError("no baked content beside the program");
        return;
    }
    engine::World world;
    world.SetScreenSize({1280, 720});
    client::BuildLocalMatchScene(world, *arena, options);
    engine::SceneRenderer renderer([] { return glm::ivec2(1280, 720); });
    client::MatchOverlay overlay;
    renderer.AddOverlay(overlay.Pass());
    const int heroes = options.bots + 1;
    for (int i = 0; i < warmUpFrames && Heroes() < heroes; ++i) world.RunFrame(1.0f / 60);
    double game = 0, draw = 0;
    std::int64_t drawCalls = 0, allocations = 0;
    for (auto _ : state) {
        const std::int64_t allocated = skirlane_sim::AllocationCount();
        const double start = ProcessSeconds();
        world.RunFrame(1.0f / 60);
        const double simulated = ProcessSeconds();
        allocations += skirlane_sim::AllocationCount() - allocated;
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
    state.counters["allocations"] = static_cast<double>(allocations) / frames;
    client::SimRunner::ShutdownAll();
}

} // namespace benchframe
