#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/match_tally.h"
#include "platform/kit/log.h"
#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/frame_base.h"
#include "sim/content/baked_content.h"
#include "sim/state/frame.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>

// Every allocation of the program is counted, so that a benchmark can tell whether its warm loop allocates.
namespace {
std::atomic<std::int64_t> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

/// The baked content next to the program, loaded once; null when there is none.
const sim::BakedContent* Content() {
    static const std::unique_ptr<sim::BakedContent> content = [] {
        std::error_code error;
        const auto exe = std::filesystem::canonical("/proc/self/exe", error);
        const auto dir = exe.parent_path().parent_path() / "content";
        if (error || !std::filesystem::exists(dir / sim::BakedAssetsFile)) return std::unique_ptr<sim::BakedContent>();
        auto loaded = std::make_unique<sim::BakedContent>(sim::LoadBakedContent(dir));
        skirlane_sim::AddViewStandIns(*loaded, dir);
        return loaded;
    }();
    return content.get();
}

/// A bot match of the mode on its first playable map, with ten heroes, ticked by hand: each tick is the
/// simulation's own work, without the session's copies and checksums.
struct BenchMatch {
    skirlane_sim::MatchSetup setup;
    std::unique_ptr<skirlane_sim::TallyingSimulation> simulation;
    std::unique_ptr<kit::FrameBase> frame;
    kit::EventFilter events;

    BenchMatch(const sim::BakedContent& content, const std::string& mode, std::int32_t seed) {
        std::optional<std::string> map;
        for (const auto& [m, name] : skirlane_sim::PlayablePairs(content))
            if (m == mode && !map) map = name;
        if (!map) throw std::runtime_error("no map plays " + mode);
        setup = skirlane_sim::SetUpMatch(content, {mode, *map, seed, 10, 1});
        kit::SessionConfig config;
        config.PlayerCount = 1;
        simulation =
            std::make_unique<skirlane_sim::TallyingSimulation>(config, setup.config, setup.simulationConfig, content);
        frame = simulation->CreateFrame();
        frame->IsVerified = true;
        simulation->InitializeFrame(*frame);
    }
    void Tick() {
        frame->Number += 1;
        for (std::size_t p = 0; p < setup.playerData.size(); ++p) {
            frame->Inputs[p] = {};
            frame->Inputs[p].Flags = kit::InputPlayerNotPresent;
            frame->DeliveredPlayerData[p] = frame->Number == 1 ? setup.playerData[p] : std::nullopt;
        }
        simulation->SimulateTick(*frame);
        simulation->AfterTick(*frame, events);
        events.ForgetThrough(frame->Number);
        if (!startedAt && dynamic_cast<const sim::Frame&>(*frame).Global()->GameRules.Initialized)
            startedAt = frame->Number;
    }
    /// The mode has started (after its start time-out, since a bot match has no player to wait for) and run ten
    /// seconds since.
    [[nodiscard]] bool Warm() const { return startedAt && frame->Number >= *startedAt + 10 * kit::SimulationRate; }
    std::optional<std::int64_t> startedAt;
    [[nodiscard]] bool Over() const {
        return simulation->Result().ended || frame->Number >= 15 * 60 * kit::SimulationRate;
    }
};

/// The mean tick of whole bot matches, physics and bots included, and the allocations of ticks once warm (ten
/// seconds after the mode of each match has started).
void Tick(benchmark::State& state, const std::string& mode) {
    const sim::BakedContent* content = Content();
    if (content == nullptr) {
        state.SkipWithError("no baked content next to the program");
        return;
    }
    content->Registry().Activate();
    kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    std::int32_t seed = 1;
    std::unique_ptr<BenchMatch> match;
    try {
        match = std::make_unique<BenchMatch>(*content, mode, seed);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::int64_t warmTicks = 0;
    std::int64_t warmAllocations = 0;
    for (auto _ : state) {
        if (match->Over()) {
            state.PauseTiming();
            match = std::make_unique<BenchMatch>(*content, mode, ++seed);
            state.ResumeTiming();
        }
        const bool warm = match->Warm();
        const std::int64_t before = allocations.load(std::memory_order_relaxed);
        match->Tick();
        if (!warm) continue;
        ++warmTicks;
        warmAllocations += allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["warmAllocationsPerTick"] =
        warmTicks > 0 ? static_cast<double>(warmAllocations) / static_cast<double>(warmTicks) : 0.0;
}

BENCHMARK_CAPTURE(Tick, Deathmatch, std::string("Deathmatch"))->Name("Tick/Deathmatch");
BENCHMARK_CAPTURE(Tick, TeamDeathmatch, std::string("TeamDeathmatch"))->Name("Tick/TeamDeathmatch");
BENCHMARK_CAPTURE(Tick, LastManStanding, std::string("LastManStanding"))->Name("Tick/LastManStanding");
BENCHMARK_CAPTURE(Tick, LastTeamStanding, std::string("LastTeamStanding"))->Name("Tick/LastTeamStanding");
BENCHMARK_CAPTURE(Tick, BombDefusal, std::string("BombDefusal"))->Name("Tick/BombDefusal");
BENCHMARK_CAPTURE(Tick, Singleplayer, std::string("Singleplayer"))->Name("Tick/Singleplayer");

} // namespace
