#include "apps/skirlane-sim/allocation_counter.h"
#include "apps/skirlane-sim/bot_match.h"
#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/peer_match.h"
#include "apps/skirlane-sim/ticked_match.h"
#include "platform/kit/log.h"
#include "platform/kit/session/event_filter.h"
#include "platform/kit/session/replay.h"
#include "sim/content/baked_content.h"
#include "sim/game/characters/mind_access.h"
#include "sim/game/minds/mind_data.h"
#include "sim/state/frame.h"
#include "sim/state/input.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

/// The mean tick of whole bot matches of 15 heroes, physics and bots included, and the allocations of ticks once warm
/// (ten seconds after the mode of each match has started).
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
        match = std::make_unique<skirlane_sim::TickedMatch>(*content, mode, seed, skirlane_sim::MostHeroes);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    std::int64_t warmTicks = 0;
    std::int64_t warmAllocations = 0;
    for (auto _ : state) {
        if (match->Over()) {
            state.PauseTiming();
            match = std::make_unique<skirlane_sim::TickedMatch>(*content, mode, ++seed, skirlane_sim::MostHeroes);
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

/// Processor time of this thread, which a busy machine does not inflate as it does the wall clock.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// The processor time of ticks `from` through `through` of a recorded match played again on one frame, each tick
/// verified, as `TickedMatch` plays its own: the simulation's own work without a session's copies and checksums. Fills
/// `seconds` and `ticks`; false when the frame's checksums differ from the recorded ones.
bool PlayAgainOffline(const sim::BakedContent& content, const skirlane_sim::MatchSetup& setup,
                      const kit::Replay& replay, std::int32_t from, std::int32_t through, double& seconds,
                      std::int64_t& ticks) {
    skirlane_sim::TallyingSimulation simulation(replay.Header.Config, setup.config, setup.simulationConfig, content);
    const std::unique_ptr<kit::FrameBase> frame = simulation.CreateFrame();
    kit::EventFilter events;
    frame->Number = replay.Header.InitialTick;
    frame->IsVerified = true;
    simulation.InitializeFrame(*frame);
    simulation.AfterTick(*frame, events);
    events.ForgetThrough(frame->Number);
    bool agrees = true;
    for (const kit::TickInputs& tick : replay.Ticks) {
        const bool timed = tick.Tick >= from && tick.Tick <= through;
        const double began = timed ? ThreadSeconds() : 0;
        frame->Number = tick.Tick;
        frame->Inputs = tick.Inputs;
        frame->DeliveredPlayerData = tick.PlayerData;
        simulation.SimulateTick(*frame);
        simulation.AfterTick(*frame, events);
        events.ForgetThrough(tick.Tick);
        if (timed) {
            seconds += ThreadSeconds() - began;
            ++ticks;
        }
        if (const auto recorded = replay.Checksums.find(tick.Tick); recorded != replay.Checksums.end())
            agrees = agrees && recorded->second == frame->CalculateChecksum();
    }
    return agrees;
}

/// What each player's hero was given to do in each tick of a match that the bots played offline: the match of `setup`
/// on one verified frame, every player absent from the first tick, so that the bots' mind steers each player's hero
/// through its player's mind. Indexed by tick, then by player.
std::vector<std::vector<kit::PlayerInput>> BotInputs(const sim::BakedContent& content,
                                                     const skirlane_sim::MatchSetup& setup, std::int32_t ticks) {
    kit::SessionConfig config;
    config.PlayerCount = setup.config->PlayerCount;
    skirlane_sim::TallyingSimulation simulation(config, setup.config, setup.simulationConfig, content);
    const std::unique_ptr<kit::FrameBase> base = simulation.CreateFrame();
    auto& frame = dynamic_cast<sim::Frame&>(*base);
    kit::EventFilter events;
    frame.IsVerified = true;
    simulation.InitializeFrame(frame);
    const auto players = static_cast<std::size_t>(config.PlayerCount);
    std::vector<std::vector<kit::PlayerInput>> inputs(1, std::vector<kit::PlayerInput>(players));
    while (static_cast<std::int32_t>(inputs.size()) <= ticks && !simulation.Result().ended) {
        frame.Number += 1;
        for (std::size_t p = 0; p < players; ++p) {
            frame.Inputs[p] = {};
            frame.Inputs[p].Flags = kit::InputPlayerNotPresent;
            frame.DeliveredPlayerData[p] = frame.Number == 1 ? setup.playerData[p] : std::nullopt;
        }
        simulation.SimulateTick(frame);
        simulation.AfterTick(frame, events);
        events.ForgetThrough(frame.Number);
        std::vector<kit::PlayerInput>& tick = inputs.emplace_back(players);
        sim::Frame* const current = sim::Frame::Current;
        sim::Frame::Current = &frame;
        auto minds = frame.GetAllMinds();
        while (minds.Next()) {
            const sim::Mind* mind = minds.Current;
            if (!sim::MindAccess::IsPlayerMind(mind)) continue;
            const auto player = static_cast<std::size_t>(mind->Fields.State.PlayerMind.Player);
            if (player >= players) continue;
            sim::Input steering;
            steering.Data = sim::MindOps::GetInput(mind);
            tick[player].Bytes = steering.ToBytes();
            tick[player].Flags = kit::InputRepeatable;
        }
        sim::Frame::Current = current;
    }
    return inputs;
}

/// One tick of a whole 15-hero team deathmatch played online, as a player's device pays it: a peer per player, each
/// with its own multiplayer session, through the relay logic over a simulated network with the given round trip and
/// 10% loss. In the match the peers take turns on one thread, so each one's frames leave the processor's caches
/// while the others run; so after the match each peer is played again alone from what it received in each pass
/// (`PeerMatch::PlayPeerAlone`, which checks that it sends and verifies the same), and the time is the processor time
/// of those peers per tick that they verified, over the same 1,200 verified ticks of each peer, ten seconds into the
/// match (the mean over the peers). Counters: `InTurnTick`, the same peers' own time in the match, taking turns (µs);
/// `SimulatedPerTick`, the ticks that the peers simulated per tick they verified (1 + the mean number simulated
/// again). Each peer presses in each tick what the bots' mind gave its hero in the same tick of the same match
/// played offline by bots beforehand (`BotInputs`), untimed; the online match soon parts from that one (its bots draw
/// on the frame's generator, which the players' minds do not, and the relay replaces late inputs), so the heroes move
/// and press as bots do but do not follow their foes. The same online match is also played again offline from the
/// first peer's recording: `SameMatchTick` is the processor time in microseconds of one of its ticks over the timed
/// ticks, and `PerSimulatedTick` is the time of this benchmark over `SimulatedPerTick` times `SameMatchTick`, what a
/// peer costs beyond simulating its ticks.
void OnlineTick(benchmark::State& state, int players, std::int32_t latencyMilliseconds) {
    constexpr std::int32_t timedTicks = 1200;
    const sim::BakedContent* content = Content();
    if (content == nullptr) {
        state.SkipWithError("no baked content next to the program");
        return;
    }
    content->Registry().Activate();
    kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    std::optional<std::string> map;
    for (const auto& [mode, name] : skirlane_sim::PlayablePairs(*content))
        if (mode == "TeamDeathmatch" && !map) map = name;
    if (!map) {
        state.SkipWithError("no map plays TeamDeathmatch");
        return;
    }
    skirlane_sim::PeerMatchOptions options;
    options.latencyMilliseconds = latencyMilliseconds;
    options.lossPercent = 10;
    options.tickLimit = skirlane_sim::MatchTickLimit;
    options.recordFirstPeer = true;
    options.keepTraffic = true;
    const skirlane_sim::MatchSetup setup =
        skirlane_sim::SetUpMatch(*content, {"TeamDeathmatch", *map, 1, skirlane_sim::MostHeroes, players});
    const std::vector<std::vector<kit::PlayerInput>> bots = BotInputs(*content, setup, options.tickLimit);
    // Past the offline match's end, its inputs from the start again.
    options.input = [&bots](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
        if (bots.empty()) return;
        input = bots[static_cast<std::size_t>(tick) % bots.size()][static_cast<std::size_t>(player)];
    };
    for (auto _ : state) {
        // Ten seconds in, every peer has joined and the mode runs.
        skirlane_sim::PeerMatch match(*content, setup, options);
        while (!match.Done() && match.SlowestVerifiedTick() < 10 * kit::SimulationRate) match.Step();
        const std::int32_t from = match.SlowestVerifiedTick() + 1;
        const std::int32_t through = from + timedTicks - 1;
        const std::int64_t verifiedBefore = match.VerifiedTicks();
        const double inTurnBefore = match.PeerProcessorSeconds();
        while (!match.Done() && match.SlowestVerifiedTick() < through) match.Step();
        const double inTurn = (match.PeerProcessorSeconds() - inTurnBefore) /
                              static_cast<double>(std::max<std::int64_t>(1, match.VerifiedTicks() - verifiedBefore));
        double seconds = 0;
        std::int64_t simulated = 0;
        std::int64_t verified = 0;
        bool agrees = true;
        for (std::int32_t slot = 0; slot < players; ++slot) {
            const skirlane_sim::PeerAlone alone = match.PlayPeerAlone(slot, from, through);
            seconds += alone.processorSeconds;
            simulated += alone.simulatedTicks;
            verified += alone.verifiedTicks;
            agrees = agrees && alone.agrees;
        }
        double offlineSeconds = 0;
        std::int64_t offlineTicks = 0;
        const auto replay = match.FirstPeerRecording();
        agrees =
            agrees && replay && PlayAgainOffline(*content, setup, *replay, from, through, offlineSeconds, offlineTicks);
        if (!agrees || verified == 0 || offlineTicks == 0) {
            state.SkipWithError("a peer played alone, or the match played again offline, differs from the match");
            return;
        }
        const double tick = seconds / static_cast<double>(verified);
        const double perSimulated = static_cast<double>(simulated) / static_cast<double>(verified);
        const double sameMatchTick = offlineSeconds / static_cast<double>(offlineTicks);
        state.SetIterationTime(tick);
        state.counters["InTurnTick"] = inTurn * 1e6;
        state.counters["SimulatedPerTick"] = perSimulated;
        state.counters["SameMatchTick"] = sameMatchTick * 1e6;
        state.counters["PerSimulatedTick"] = tick / (perSimulated * sameMatchTick);
    }
}

BENCHMARK_CAPTURE(OnlineTick, 6, 6, 150)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);
BENCHMARK_CAPTURE(OnlineTick, 12, 12, 250)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1);

} // namespace
