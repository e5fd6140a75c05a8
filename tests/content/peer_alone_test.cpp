// A peer of a match played again alone, as the benchmarks time a player's device: it must play the very match that
// it played among the others, and say so when it does not.

#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/peer_match.h"
#include "platform/kit/log.h"
#include "sim/state/input.h"
#include "tests/content/hero_match.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using hero_match::Content;

TEST(PeerAlone, PlaysTheMatchItPlayedAmongTheOthers) {
    Content().Registry().Activate();
    kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    std::string map;
    for (const auto& [mode, name] : skirlane_sim::PlayablePairs(Content()))
        if (mode == "TeamDeathmatch" && map.empty()) map = name;
    ASSERT_FALSE(map.empty());
    const skirlane_sim::MatchSetup setup = skirlane_sim::SetUpMatch(Content(), {"TeamDeathmatch", map, 7, 10, 3});
    bool pressOtherwise = false;
    skirlane_sim::PeerMatchOptions options;
    options.latencyMilliseconds = 250;
    options.lossPercent = 10;
    options.tickLimit = 20 * kit::SimulationRate;
    options.keepTraffic = true;
    options.input = [&pressOtherwise](std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
        sim::Input steering;
        const kit::FPVector2 heading{kit::FP((tick / 60 + player) % 3 - 1), kit::FP(1)};
        steering.Data.UnnormalizedMovement_WorldCoordinates = heading;
        steering.Data.UnnormalizedCastDirection_WorldCoordinates = heading;
        steering.Data.isPressed[0] = tick % 60 == 30 || (pressOtherwise && tick > 300);
        input.Bytes = steering.ToBytes();
        input.Flags = kit::InputRepeatable;
    };
    skirlane_sim::PeerMatch match(Content(), setup, options);
    while (!match.Done()) match.Step();
    ASSERT_EQ(match.Report().desyncs, 0);

    constexpr std::int32_t last = std::numeric_limits<std::int32_t>::max();
    std::int64_t simulated = 0;
    std::int64_t verified = 0;
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        const skirlane_sim::PeerAlone alone = match.PlayPeerAlone(slot, 1, last);
        EXPECT_TRUE(alone.agrees) << "peer " << slot;
        EXPECT_GT(alone.processorSeconds, 0) << "peer " << slot;
        simulated += alone.simulatedTicks;
        verified += alone.verifiedTicks;
    }
    // Alone, the peers did all the work that they did in the match, and no more.
    EXPECT_EQ(simulated, match.SimulatedTicks());
    EXPECT_EQ(verified, match.VerifiedTicks());

    // A window of the match: from the first pass after the tick before the first was verified, to the first after the
    // last was; a pass may verify a few ticks at once, so a few more or fewer than the window's own.
    const skirlane_sim::PeerAlone window = match.PlayPeerAlone(1, 301, 600);
    EXPECT_TRUE(window.agrees);
    EXPECT_GE(window.verifiedTicks, 290);
    EXPECT_LE(window.verifiedTicks, 310);
    EXPECT_GE(window.simulatedTicks, window.verifiedTicks);

    // A peer that presses otherwise than it did in the match sends other inputs: it is not the same match.
    pressOtherwise = true;
    EXPECT_FALSE(match.PlayPeerAlone(0, 1, last).agrees);
}

} // namespace
