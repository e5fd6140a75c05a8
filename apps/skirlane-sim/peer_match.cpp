#include "apps/skirlane-sim/peer_match.h"

#include "apps/skirlane-sim/match_log.h"
#include "apps/skirlane-sim/match_tally.h"
#include "platform/kit/fp_math.h"
#include "platform/kit/relay/relay_client.h"
#include "platform/kit/relay/relay_server.h"
#include "platform/kit/relay/simulated_network.h"
#include "platform/kit/session/session.h"
#include "sim/state/input.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace skirlane_sim {

namespace {

constexpr kit::PeerId RelayNode = 1000;
/// Each pass of the loop moves every clock on by this much.
constexpr std::int64_t StepMicroseconds = 4'000;

/// A hero that walks in slow circles, faces where it walks and taps one ability after another.
void PatternInput(std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
    sim::Input steering;
    const kit::FP angle = kit::FP(tick + player * 97) * kit::FP::FromRaw(kit::FP::OneRaw / 90);
    const kit::FPVector2 heading{kit::FPMath::Cos(angle), kit::FPMath::Sin(angle)};
    steering.Data.UnnormalizedMovement_WorldCoordinates = heading;
    steering.Data.UnnormalizedCastDirection_WorldCoordinates = heading;
    const std::int32_t beat = (tick + player * 13) % 45;
    if (beat < 6) steering.Data.isPressed[static_cast<std::size_t>((tick / 45 + player) % 4)] = true;
    input.Bytes = steering.ToBytes();
    input.Flags = kit::InputRepeatable;
}

struct Peer {
    std::unique_ptr<kit::RelayClient> client;
    std::unique_ptr<TallyingSimulation> simulation;
    std::unique_ptr<kit::Session> session;
    std::map<std::int32_t, std::uint64_t> checksums;
};

void Join(Peer& peer, std::int32_t slot, const sim::BakedContent& content, const MatchSetup& setup) {
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Multiplayer;
    start.Config.PlayerCount = peer.client->PlayerCount();
    start.MatchConfig = peer.client->Configuration();
    start.Channel = peer.client.get();
    start.InitialTick = peer.client->InitialTick();
    start.PollInput = PatternInput;
    peer.simulation = std::make_unique<TallyingSimulation>(start.Config, setup.config, setup.simulationConfig, content);
    peer.session = std::make_unique<kit::Session>(*peer.simulation, std::move(start));
    peer.session->OnVerifiedChecksum = [&peer](std::int32_t tick, std::uint64_t sum) { peer.checksums[tick] = sum; };
    if (const auto& data = setup.playerData[static_cast<std::size_t>(slot)])
        peer.session->SetPlayerData(peer.client->LocalPlayer(), *data);
    peer.client->SetReady(true);
}

/// Verified ticks that some two peers checksummed differently.
std::int64_t DisagreeingTicks(const std::vector<Peer>& peers) {
    std::int64_t count = 0;
    for (const auto& [tick, sum] : peers.front().checksums)
        for (std::size_t p = 1; p < peers.size(); ++p) {
            const auto other = peers[p].checksums.find(tick);
            if (other != peers[p].checksums.end() && other->second != sum) {
                ++count;
                break;
            }
        }
    return count;
}

} // namespace

PeerMatchReport PlayPeerMatch(const sim::BakedContent& content, const MatchSetup& setup,
                              const PeerMatchOptions& options) {
    MatchLog log(options.echoLog);
    const std::int32_t players = setup.config->PlayerCount;
    kit::SimulatedNetwork network(static_cast<std::uint64_t>(setup.config->Seed) + 1);
    kit::RelaySettings settings;
    settings.PlayerCount = players;
    settings.MatchConfig = setup.configBytes;
    kit::RelayServer relay(network.Endpoint(RelayNode), settings);
    std::vector<Peer> peers(static_cast<std::size_t>(players));
    for (std::int32_t slot = 0; slot < players; ++slot) {
        relay.Admit(static_cast<kit::PeerId>(slot), slot);
        kit::LinkProfile profile;
        profile.LatencyMicroseconds = static_cast<std::int64_t>(options.latencyMilliseconds) * 1000;
        profile.JitterMicroseconds = profile.LatencyMicroseconds / 5;
        profile.LossPercent = options.lossPercent;
        network.SetProfile(static_cast<kit::PeerId>(slot), profile);
        peers[static_cast<std::size_t>(slot)].client =
            std::make_unique<kit::RelayClient>(network.Endpoint(static_cast<kit::PeerId>(slot)), RelayNode);
    }
    std::int64_t now = 0;
    auto ended = [](const Peer& peer) {
        return peer.session && (peer.simulation->Result().ended || peer.session->Ended());
    };
    auto done = [&] {
        bool all = true;
        for (const Peer& peer : peers)
            all = all && (ended(peer) || (peer.session && peer.session->VerifiedTick() >= options.tickLimit));
        return all;
    };
    const std::int64_t deadline = kit::TickMicroseconds(options.tickLimit) + 30'000'000;
    while (!done() && now < deadline) {
        now += StepMicroseconds;
        network.AdvanceTo(now);
        relay.Update(now);
        for (std::int32_t slot = 0; slot < players; ++slot) {
            Peer& peer = peers[static_cast<std::size_t>(slot)];
            if (peer.session) {
                if (!peer.simulation->Result().ended && peer.session->VerifiedTick() < options.tickLimit)
                    peer.session->UpdateMicroseconds(StepMicroseconds);
                continue;
            }
            peer.client->Advance(StepMicroseconds);
            if (peer.client->HasConfiguration()) Join(peer, slot, content, setup);
            peer.client->Flush();
        }
    }
    PeerMatchReport report;
    report.ended = std::all_of(peers.begin(), peers.end(), ended);
    std::int64_t received = 0;
    for (std::int32_t slot = 0; slot < players; ++slot) {
        const Peer& peer = peers[static_cast<std::size_t>(slot)];
        if (peer.session) report.ticks = std::max(report.ticks, peer.session->VerifiedTick());
        if (peer.session) report.desyncs += static_cast<std::int64_t>(peer.session->Divergences().size());
        received += network.BytesReceived(static_cast<kit::PeerId>(slot));
    }
    report.desyncs += DisagreeingTicks(peers) + static_cast<std::int64_t>(relay.Divergences().size());
    const double seconds = static_cast<double>(now) / 1e6;
    report.bytesPerSecond = seconds > 0 ? static_cast<double>(received) / seconds / players : 0;
    report.sentBytesPerSecond =
        seconds > 0 ? static_cast<double>(network.BytesReceived(RelayNode)) / seconds / players : 0;
    report.confirmedInputs = relay.Stats().ConfirmedInputs;
    report.lateInputs = relay.Stats().ReplacedInputs;
    report.errors = log.Errors();
    report.warnings = log.Warnings();
    return report;
}

std::string ReportLine(const PeerMatchReport& report) {
    boost::json::object line;
    line["ended"] = report.ended;
    line["ticks"] = report.ticks;
    line["desyncs"] = report.desyncs;
    line["bytesPerSecond"] = static_cast<std::int64_t>(std::llround(report.bytesPerSecond));
    line["sentBytesPerSecond"] = static_cast<std::int64_t>(std::llround(report.sentBytesPerSecond));
    line["inputs"] = report.confirmedInputs;
    line["lateInputs"] = report.lateInputs;
    // The share of inputs that came too late, in percent to two places.
    const double late = report.confirmedInputs > 0 ? 100.0 * static_cast<double>(report.lateInputs) /
                                                         static_cast<double>(report.confirmedInputs)
                                                   : 0;
    line["lateInputPercent"] = std::round(late * 100) / 100;
    line["errors"] = report.errors;
    line["warnings"] = report.warnings;
    return boost::json::serialize(line);
}

} // namespace skirlane_sim
