#include "apps/skirlane-sim/allocation_counter.h"
#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/ticked_match.h"
#include "platform/kit/log.h"
#include "sim/content/baked_content.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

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
    std::unique_ptr<skirlane_sim::TickedMatch> match;
    try {
        match = std::make_unique<skirlane_sim::TickedMatch>(*content, mode, seed, 10);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::int64_t warmTicks = 0;
    std::int64_t warmAllocations = 0;
    for (auto _ : state) {
        if (match->Over()) {
            state.PauseTiming();
            match = std::make_unique<skirlane_sim::TickedMatch>(*content, mode, ++seed, 10);
            state.ResumeTiming();
        }
        const bool warm = match->Warm();
        const std::int64_t before = skirlane_sim::AllocationCount();
        match->Tick();
        if (!warm) continue;
        ++warmTicks;
        warmAllocations += skirlane_sim::AllocationCount() - before;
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
