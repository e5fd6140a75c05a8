// Whole matches of the real content between peers over a slow, lossy network: every prediction that a peer's
// session keeps, when the relay confirms its tick, is the frame that the verified tick computed.

#include "apps/skirlane-sim/match_setup.h"
#include "apps/skirlane-sim/peer_match.h"
#include "platform/kit/log.h"
#include "sim/state/input.h"
#include "tests/content/hero_match.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using hero_match::Content;

/// A player who holds each heading for a second and a half and then taps one ability, so that most of the relay's
/// confirmations prove the predictions of the other players right and it is the frames that decide.
void HeldInput(std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
    const std::int32_t turn = tick / 90 + player * 5;
    sim::Input steering;
    const kit::FPVector2 heading{kit::FP(turn % 3 - 1), kit::FP((turn / 3) % 3 - 1)};
    steering.Data.UnnormalizedMovement_WorldCoordinates = heading;
    steering.Data.UnnormalizedCastDirection_WorldCoordinates = heading;
    if (tick % 90 == 45) steering.Data.isPressed[static_cast<std::size_t>(turn % 4)] = true;
    input.Bytes = steering.ToBytes();
    input.Flags = kit::InputRepeatable;
}

/// For each peer: the checksum of the last prediction of each tick, the verified ticks of the running update and
/// their checksums, and the session's rollbacks before it.
struct PeerWatch {
    std::map<std::int32_t, std::uint64_t> predicted;
    std::vector<std::pair<std::int32_t, std::uint64_t>> verified;
    std::int64_t rollbacks = 0;
};

struct Tally {
    std::int64_t verified = 0;
    std::int64_t kept = 0;
    std::vector<std::string> wrong;
};

class KeptPredictions : public testing::TestWithParam<std::string> {};

// A session keeps a prediction whose confirmed inputs are the ones it was predicted with unless the tick did
// something that predicted frames leave out (a death, contact damage, join data). The check is the test's own: it
// checksums every prediction and every verified frame, and wherever an update of a session verified ticks without
// rolling back, each of those ticks' last prediction must have the verified frame's checksum.
TEST_P(KeptPredictions, AreTheVerifiedFrames) {
    const std::string& mode = GetParam();
    Content().Registry().Activate();
    kit::ScopedLogSink quiet([](kit::LogLevel, std::string_view) {});
    std::string map;
    for (const auto& [m, name] : skirlane_sim::PlayablePairs(Content()))
        if (m == mode && map.empty()) map = name;
    ASSERT_FALSE(map.empty()) << mode;
    const skirlane_sim::MatchSetup setup = skirlane_sim::SetUpMatch(Content(), {mode, map, 5, 10, 4});

    std::vector<PeerWatch> peers(4);
    Tally tally;
    skirlane_sim::PeerMatchOptions options;
    options.latencyMilliseconds = 250;
    options.lossPercent = 10;
    options.tickLimit = 90 * kit::SimulationRate;
    options.input = HeldInput;
    options.onTick = [&](std::int32_t slot, kit::FrameBase& frame) {
        PeerWatch& peer = peers[static_cast<std::size_t>(slot)];
        if (frame.IsVerified) {
            peer.verified.emplace_back(frame.Number, frame.CalculateChecksum());
        } else {
            peer.predicted[frame.Number] = frame.CalculateChecksum();
        }
    };
    options.onUpdate = [&](std::int32_t slot, const kit::Session& session) {
        PeerWatch& peer = peers[static_cast<std::size_t>(slot)];
        const bool rolledBack = session.Stats().Rollbacks != peer.rollbacks;
        peer.rollbacks = session.Stats().Rollbacks;
        for (const auto& [tick, checksum] : peer.verified) {
            ++tally.verified;
            const auto prediction = peer.predicted.find(tick);
            if (rolledBack || prediction == peer.predicted.end()) continue;
            ++tally.kept;
            if (prediction->second != checksum && tally.wrong.size() < 5)
                tally.wrong.push_back("peer " + std::to_string(slot) + ", tick " + std::to_string(tick));
        }
        peer.verified.clear();
        peer.predicted.erase(peer.predicted.begin(), peer.predicted.upper_bound(session.VerifiedTick()));
    };
    const skirlane_sim::PeerMatchReport report = skirlane_sim::PlayPeerMatch(Content(), setup, options);

    EXPECT_EQ(report.desyncs, 0) << mode;
    EXPECT_GT(tally.verified, 4 * 60 * kit::SimulationRate) << mode;
    // Most confirmations keep their predictions, so the frames, not the inputs, decide most of the time.
    EXPECT_GT(tally.kept, tally.verified / 2) << mode;
    EXPECT_TRUE(tally.wrong.empty()) << mode << ": kept a prediction that differs from the verified frame at "
                                     << testing::PrintToString(tally.wrong);
}

INSTANTIATE_TEST_SUITE_P(OnlineModes, KeptPredictions,
                         testing::Values("Deathmatch", "TeamDeathmatch", "LastTeamStanding", "BombDefusal"),
                         [](const auto& info) { return info.param; });

} // namespace
