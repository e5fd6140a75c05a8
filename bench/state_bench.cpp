/*
 * Times copying, checksumming and serialising a whole simulation frame. Each benchmark builds its
 * own FramePair outside the loop and leaves the source unchanged, so the passes repeat the same
 * work.
 */
#include "sim/state/frame.h"
#include "sim/state/systems.h"

#include <benchmark/benchmark.h>

namespace {

/// Two frames of one session, the source with some state in it.
struct FramePair {
    // Members are initialised in declaration order, so the systems and the configuration must stay
    // above the two frames that take them.
    std::shared_ptr<sim::SystemList> systems =
        std::make_shared<sim::SystemList>(sim::SystemSetup::CreateSystems(nullptr, nullptr));
    std::shared_ptr<sim::RuntimeConfig> config = std::make_shared<sim::RuntimeConfig>();
    sim::Frame source{systems, kit::SessionConfig{}, config, nullptr, kit::FP::One, 60};
    sim::Frame target{systems, kit::SessionConfig{}, config, nullptr, kit::FP::One, 60};

    FramePair() {
        source.PreSimulatePrepare();
        // Spreads the characters along a diagonal, the fourth at (3, -3), so that their positions
        // differ.
        for (int i = 0; i < 16; ++i) source.CreateCharacter()->Transform2D.Position = {kit::FP(i), kit::FP(-i)};
        for (int i = 0; i < 40; ++i) source.CreateActiveObject();
        source.PostSimulateCleanup();
    }
};

void FrameCopy(benchmark::State& state) {
    FramePair frames;
    for (auto _ : state) {
        frames.target.CopyFrom(frames.source);
        benchmark::DoNotOptimize(frames.target.Global());
        benchmark::ClobberMemory();
    }
    // The rate counts only the globals and entities blocks, whatever else CopyFrom carries over.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * (sizeof(sim::globals_) + sizeof(sim::entities_))));
}
BENCHMARK(FrameCopy);

void FrameChecksum(benchmark::State& state) {
    FramePair frames;
    for (auto _ : state) benchmark::DoNotOptimize(frames.source.CalculateChecksum());
}
BENCHMARK(FrameChecksum);

void FrameSnapshot(benchmark::State& state) {
    FramePair frames;
    for (auto _ : state) benchmark::DoNotOptimize(frames.source.Serialize());
}
BENCHMARK(FrameSnapshot);

} // namespace
