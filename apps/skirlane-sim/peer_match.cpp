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
#include <ctime>
#include <limits>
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

void Join(Peer& peer, std::int32_t slot, const sim::BakedContent& content, const MatchSetup& setup,
          const PeerMatchOptions& options) {
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Multiplayer;
    start.Config.PlayerCount = peer.client->PlayerCount();
    start.MatchConfig = peer.client->Configuration();
    start.Channel = peer.client.get();
    start.InitialTick = peer.client->InitialTick();
    start.PollInput = options.input ? options.input : kit::InputPoller(PatternInput);
    start.Record = slot == 0 && options.recordFirstPeer;
    peer.simulation = std::make_unique<TallyingSimulation>(start.Config, setup.config, setup.simulationConfig, content);
    if (options.onTick)
        peer.simulation->OnTick = [slot, &options](kit::FrameBase& frame) { options.onTick(slot, frame); };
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

struct PeerMatch::State {
    State(const sim::BakedContent& c, const MatchSetup& s, const PeerMatchOptions& o)
        : content(c), setup(s), options(o), log(o.echoLog), network(static_cast<std::uint64_t>(s.config->Seed) + 1),
          relay(network.Endpoint(RelayNode), SettingsOf(s)), peers(static_cast<std::size_t>(s.config->PlayerCount)),
          deadline(kit::TickMicroseconds(o.tickLimit) + 30'000'000) {}

    static kit::RelaySettings SettingsOf(const MatchSetup& setup) {
        kit::RelaySettings settings;
        settings.PlayerCount = setup.config->PlayerCount;
        settings.MatchConfig = setup.configBytes;
        return settings;
    }
    [[nodiscard]] bool Ended(const Peer& peer) const {
        return peer.session && (peer.simulation->Result().ended || peer.session->Ended());
    }

    const sim::BakedContent& content;
    const MatchSetup& setup;
    PeerMatchOptions options;
    MatchLog log;
    kit::SimulatedNetwork network;
    kit::RelayServer relay;
    std::vector<Peer> peers;
    std::int64_t now = 0;
    std::int64_t deadline;
};

PeerMatch::PeerMatch(const sim::BakedContent& content, const MatchSetup& setup, const PeerMatchOptions& options)
    : state_(std::make_unique<State>(content, setup, options)) {
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        state_->relay.Admit(static_cast<kit::PeerId>(slot), slot);
        kit::LinkProfile profile;
        profile.LatencyMicroseconds = static_cast<std::int64_t>(options.latencyMilliseconds) * 1000;
        profile.JitterMicroseconds = profile.LatencyMicroseconds / 5;
        profile.LossPercent = options.lossPercent;
        state_->network.SetProfile(static_cast<kit::PeerId>(slot), profile);
        state_->peers[static_cast<std::size_t>(slot)].client =
            std::make_unique<kit::RelayClient>(state_->network.Endpoint(static_cast<kit::PeerId>(slot)), RelayNode);
    }
}

PeerMatch::~PeerMatch() = default;

std::int32_t PeerMatch::Players() const {
    return static_cast<std::int32_t>(state_->peers.size());
}

bool PeerMatch::Done() const {
    if (state_->now >= state_->deadline) return true;
    for (const Peer& peer : state_->peers)
        if (!state_->Ended(peer) && !(peer.session && peer.session->VerifiedTick() >= state_->options.tickLimit))
            return false;
    return true;
}

void PeerMatch::Step() {
    State& s = *state_;
    s.now += StepMicroseconds;
    s.network.AdvanceTo(s.now);
    s.relay.Update(s.now);
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        Peer& peer = s.peers[static_cast<std::size_t>(slot)];
        if (peer.session) {
            if (!peer.simulation->Result().ended && peer.session->VerifiedTick() < s.options.tickLimit) {
                peer.session->UpdateMicroseconds(StepMicroseconds);
                if (s.options.onUpdate) s.options.onUpdate(slot, *peer.session);
            }
            continue;
        }
        peer.client->Advance(StepMicroseconds);
        if (peer.client->HasConfiguration()) Join(peer, slot, s.content, s.setup, s.options);
        peer.client->Flush();
    }
}

std::int32_t PeerMatch::SlowestVerifiedTick() const {
    std::int32_t slowest = std::numeric_limits<std::int32_t>::max();
    for (const Peer& peer : state_->peers) slowest = std::min(slowest, peer.session ? peer.session->VerifiedTick() : 0);
    return slowest;
}

std::int64_t PeerMatch::SimulatedTicks() const {
    std::int64_t sum = 0;
    for (const Peer& peer : state_->peers)
        if (peer.session) sum += peer.session->Stats().SimulatedTicks;
    return sum;
}

std::int64_t PeerMatch::VerifiedTicks() const {
    std::int64_t sum = 0;
    for (const Peer& peer : state_->peers)
        if (peer.session) sum += peer.session->Stats().VerifiedTicks;
    return sum;
}

std::optional<kit::Replay> PeerMatch::FirstPeerRecording() const {
    const Peer& first = state_->peers.front();
    kit::ReplayWriter* recording = first.session ? first.session->Recording() : nullptr;
    if (recording == nullptr) return std::nullopt;
    return kit::Replay::Read(recording->Bytes());
}

PeerMatchReport PeerMatch::Report() const {
    const State& s = *state_;
    PeerMatchReport report;
    report.ended = std::all_of(s.peers.begin(), s.peers.end(), [&](const Peer& peer) { return s.Ended(peer); });
    std::int64_t received = 0;
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        const Peer& peer = s.peers[static_cast<std::size_t>(slot)];
        if (peer.session) report.ticks = std::max(report.ticks, peer.session->VerifiedTick());
        if (peer.session) report.desyncs += static_cast<std::int64_t>(peer.session->Divergences().size());
        received += s.network.BytesReceived(static_cast<kit::PeerId>(slot));
    }
    report.desyncs += DisagreeingTicks(s.peers) + static_cast<std::int64_t>(s.relay.Divergences().size());
    const double seconds = static_cast<double>(s.now) / 1e6;
    report.bytesPerSecond = seconds > 0 ? static_cast<double>(received) / seconds / Players() : 0;
    report.sentBytesPerSecond =
        seconds > 0 ? static_cast<double>(s.network.BytesReceived(RelayNode)) / seconds / Players() : 0;
    report.confirmedInputs = s.relay.Stats().ConfirmedInputs;
    report.lateInputs = s.relay.Stats().ReplacedInputs;
    report.errors = s.log.Errors();
    report.warnings = s.log.Warnings();
    const std::int64_t verified = VerifiedTicks();
    report.simulatedPerTick = verified > 0 ? static_cast<double>(SimulatedTicks()) / static_cast<double>(verified) : 0;
    return report;
}

PeerMatchReport PlayPeerMatch(const sim::BakedContent& content, const MatchSetup& setup,
                              const PeerMatchOptions& options) {
    PeerMatch match(content, setup, options);
    const std::clock_t started = std::clock();
    while (!match.Done()) match.Step();
    const double processor = static_cast<double>(std::clock() - started) * 1e6 / CLOCKS_PER_SEC;
    PeerMatchReport report = match.Report();
    const std::int64_t verified = match.VerifiedTicks();
    report.processorMicrosecondsPerTickPerPeer = verified > 0 ? processor / static_cast<double>(verified) : 0;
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
    line["processorMicrosecondsPerTickPerPeer"] =
        static_cast<std::int64_t>(std::llround(report.processorMicrosecondsPerTickPerPeer));
    line["simulatedPerTick"] = std::round(report.simulatedPerTick * 100) / 100;
    return boost::json::serialize(line);
}

} // namespace skirlane_sim
