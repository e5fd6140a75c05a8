/*
 * Plays a match between several peers on one thread, with a relay and a simulated network, and
 * measures how it went. A step moves the shared clock on, then the network, the relay and the
 * peers in turn; a peer first joins through its client and from the next pass on updates its own
 * session. Peers leave checksums of their verified ticks, which are compared to find desyncs. If
 * traffic is kept, a link wrapper notes the datagrams with the pass they belong to, and a peer can
 * later be run again from those notes alone, checked against what it sent and verified before.
 */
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
#include <span>
#include <vector>

namespace skirlane_sim {

namespace {

// Peers use their slot numbers as network ids, so the relay's id has to lie above any slot in use.
constexpr kit::PeerId RelayNode = 1000;
/// Each pass of the loop moves every clock on by this much.
constexpr std::int64_t StepMicroseconds = 4'000;

/// Processor time of this thread, in seconds.
double ThreadSeconds() {
    // This clock stands still while the thread is not running, so waiting and the work of other
    // threads do not count.
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// A hero that walks in slow circles, faces where it walks and taps one ability after another.
void PatternInput(std::int32_t player, std::int32_t tick, kit::PlayerInput& input) {
    sim::Input steering;
    // The angle grows by about 1/90 radian a tick, so a full circle takes about 565 ticks; the 97
    // ticks between neighbouring players keep them from walking in step.
    const kit::FP angle = kit::FP(tick + player * 97) * kit::FP::FromRaw(kit::FP::OneRaw / 90);
    const kit::FPVector2 heading{kit::FPMath::Cos(angle), kit::FPMath::Sin(angle)};
    steering.Data.UnnormalizedMovement_WorldCoordinates = heading;
    steering.Data.UnnormalizedCastDirection_WorldCoordinates = heading;
    // An ability is held for 6 ticks out of 45, shifted by 13 ticks per player. Player 1 has beat
    // 0 at tick 32 and holds ability (0 + 1) % 4 = 1 through tick 37; its next press, from tick
    // 77, is ability 2.
    const std::int32_t beat = (tick + player * 13) % 45;
    if (beat < 6) steering.Data.isPressed[static_cast<std::size_t>((tick / 45 + player) % 4)] = true;
    input.Bytes = steering.ToBytes();
    input.Flags = kit::InputRepeatable;
}

/// What went through a peer's link, in order: each datagram that it received or sent, and the pass of the loop.
struct Traffic {
    // Events hold offsets rather than pointers because the shared byte buffer may move when it
    // grows.
    struct Event {
        std::int64_t pass = 0;
        bool sent = false;
        kit::PeerId peer = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    std::vector<Event> events;
    std::vector<std::uint8_t> bytes;

    void Add(std::int64_t pass, bool sent, kit::PeerId peer, std::span<const std::uint8_t> data) {
        // The offset is the buffer's size before the bytes are appended, so the event has to be
        // stored first: datagrams of 10 and 4 bytes get offsets 0 and 10.
        events.push_back({pass, sent, peer, bytes.size(), data.size()});
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    [[nodiscard]] std::span<const std::uint8_t> BytesOf(const Event& event) const {
        // The span points into the buffer and is good only until the next Add.
        return std::span(bytes).subspan(event.offset, event.size);
    }
};

/// A peer's link to the network that keeps what goes through it, so that the peer can be played again alone.
class KeepingLink final : public kit::DatagramLink {
public:
    KeepingLink(kit::DatagramLink& network, Traffic& traffic, const std::int64_t& pass)
        : network_(network), traffic_(traffic), pass_(pass) {}
    void Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) override {
        // A datagram is kept as sent before the network has it, so one that the network then loses
        // is still in the record, while received ones are kept only if they arrive.
        traffic_.Add(pass_, true, peer, bytes);
        network_.Send(peer, bytes);
    }
    std::optional<kit::Datagram> Receive() override {
        auto datagram = network_.Receive();
        if (datagram) traffic_.Add(pass_, false, datagram->Peer, datagram->Bytes);
        return datagram;
    }

private:
    kit::DatagramLink& network_;
    Traffic& traffic_;
    // A reference to the match's own pass counter, so events get the current pass without the link
    // being told.
    const std::int64_t& pass_;
};

/// Gives a peer, pass by pass, what a kept peer received, and checks that it sends what that one sent.
class ReplayingLink final : public kit::DatagramLink {
public:
    explicit ReplayingLink(const Traffic& traffic) : traffic_(traffic) {}
    void Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) override {
        // A datagram that comes too early, in the wrong pass, to another peer or with other bytes
        // clears agrees_, and nothing sets it again.
        const Traffic::Event* event = Next(true);
        if (event == nullptr || event->peer != peer || !std::ranges::equal(traffic_.BytesOf(*event), bytes))
            agrees_ = false;
    }
    std::optional<kit::Datagram> Receive() override {
        // Nothing is handed out while the next kept event is a send or belongs to a later pass.
        // The peer thus sees the same order of sends and receives as in the match.
        const Traffic::Event* event = Next(false);
        if (event == nullptr) return std::nullopt;
        const auto bytes = traffic_.BytesOf(*event);
        return kit::Datagram{event->peer, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
    }
    // Set by the caller before the peer's turn; it counts like the match's own passes, from 1.
    std::int64_t pass = 0;
    /// Sent only what the kept peer sent, in the same order; `Finished` also asks that nothing of it was left over.
    [[nodiscard]] bool Agrees() const { return agrees_; }
    [[nodiscard]] bool Finished() const { return agrees_ && next_ == traffic_.events.size(); }

private:
    const Traffic::Event* Next(bool sent) {
        // The cursor moves on only when pass and direction both match. If the peer leaves out a
        // send, the cursor stays there, so Finished is false at the end.
        if (next_ == traffic_.events.size()) return nullptr;
        const Traffic::Event& event = traffic_.events[next_];
        if (event.pass != pass || event.sent != sent) return nullptr;
        ++next_;
        return &event;
    }

    const Traffic& traffic_;
    std::size_t next_ = 0;
    bool agrees_ = true;
};

// Members are destroyed from the bottom up, so the session goes before the simulation and client
// it was given, and the client before its link. A Peer must also stay at its address, since its
// link refers to its traffic and the checksum callback to the Peer itself.
struct Peer {
    std::unique_ptr<kit::DatagramLink> link;
    Traffic traffic;
    /// Records its session once it joins.
    bool record = false;
    std::unique_ptr<kit::RelayClient> client;
    std::unique_ptr<TallyingSimulation> simulation;
    std::unique_ptr<kit::Session> session;
    std::map<std::int32_t, std::uint64_t> checksums;
};

// Needs a client that already has its configuration, and runs once per peer. The options must
// outlive the session, because the tick callback holds a reference to them.
void Join(Peer& peer, std::int32_t slot, const sim::BakedContent& content, const MatchSetup& setup,
          const PeerMatchOptions& options) {
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Multiplayer;
    start.Config.PlayerCount = peer.client->PlayerCount();
    start.MatchConfig = peer.client->Configuration();
    start.Channel = peer.client.get();
    start.InitialTick = peer.client->InitialTick();
    // PlayPeerAlone asks the same poller again, so one that answers differently for the same
    // player and tick can make the peer disagree with its own record.
    start.PollInput = options.input ? options.input : kit::InputPoller(PatternInput);
    start.Record = peer.record;
    peer.simulation = std::make_unique<TallyingSimulation>(start.Config, setup.config, setup.simulationConfig, content);
    if (options.onTick)
        peer.simulation->OnTick = [slot, &options](kit::FrameBase& frame) { options.onTick(slot, frame); };
    // start is moved from here, so the simulation has to take its config from it beforehand.
    peer.session = std::make_unique<kit::Session>(*peer.simulation, std::move(start));
    peer.session->OnVerifiedChecksum = [&peer](std::int32_t tick, std::uint64_t sum) { peer.checksums[tick] = sum; };
    // Indexed by slot, so setup must hold an entry for each slot, though the entry may be empty.
    if (const auto& data = setup.playerData[static_cast<std::size_t>(slot)])
        peer.session->SetPlayerData(peer.client->LocalPlayer(), *data);
    // Comes last, when the session, its callbacks and the player data are in place.
    peer.client->SetReady(true);
}

/// One peer's part of a pass of the loop: its session's update, or joining until it has the match's configuration.
void StepPeer(Peer& peer, std::int32_t slot, const sim::BakedContent& content, const MatchSetup& setup,
              const PeerMatchOptions& options) {
    if (peer.session) {
        // A peer that has seen the game end or verified the tick limit gets no more updates,
        // though the relay and the other peers go on.
        if (!peer.simulation->Result().ended && peer.session->VerifiedTick() < options.tickLimit) {
            peer.session->UpdateMicroseconds(StepMicroseconds);
            if (options.onUpdate) options.onUpdate(slot, *peer.session);
        }
        return;
    }
    peer.client->Advance(StepMicroseconds);
    // The session made here gets its first update in the next pass. Flush follows, so it also
    // comes after the ready signal that Join gives.
    if (peer.client->HasConfiguration()) Join(peer, slot, content, setup, options);
    peer.client->Flush();
}

/// Verified ticks that some two peers checksummed differently.
std::int64_t DisagreeingTicks(const std::vector<Peer>& peers) {
    // Comparing with the first peer is enough for the ticks it has: peers that match it also match
    // each other. A tick that another peer has no checksum for is not held against it, and a tick
    // counts once however many peers differ. Needs at least one peer.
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
    // Members are set up in the order of their declaration, so network must stay declared before
    // relay, which takes an endpoint from it. The deadline is the length of the tick limit plus 30
    // seconds of simulated time, which bounds a match whose peers do not get to join or finish.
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
    // A peer that has not joined has not ended; after that, either the tally's game-end event or
    // the session's own end will do.
    [[nodiscard]] bool Ended(const Peer& peer) const {
        return peer.session && (peer.simulation->Result().ended || peer.session->Ended());
    }

    // Content and setup are held by reference and must outlive the match, while the options are
    // copied.
    const sim::BakedContent& content;
    const MatchSetup& setup;
    PeerMatchOptions options;
    MatchLog log;
    kit::SimulatedNetwork network;
    kit::RelayServer relay;
    // Sized once in the constructor and not resized, because links and callbacks keep references
    // to its elements.
    std::vector<Peer> peers;
    std::int64_t now = 0;
    /// Passes of the loop so far.
    std::int64_t pass = 0;
    std::int64_t deadline;
    double peerSeconds = 0;
};

PeerMatch::PeerMatch(const sim::BakedContent& content, const MatchSetup& setup, const PeerMatchOptions& options)
    : state_(std::make_unique<State>(content, setup, options)) {
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        state_->relay.Admit(static_cast<kit::PeerId>(slot), slot);
        kit::LinkProfile profile;
        profile.LatencyMicroseconds = static_cast<std::int64_t>(options.latencyMilliseconds) * 1000;
        // Jitter is a fifth of the latency: 100 ms gives 100,000 microseconds with a jitter of
        // 20,000.
        profile.JitterMicroseconds = profile.LatencyMicroseconds / 5;
        profile.LossPercent = options.lossPercent;
        state_->network.SetProfile(static_cast<kit::PeerId>(slot), profile);
        Peer& peer = state_->peers[static_cast<std::size_t>(slot)];
        kit::DatagramLink& endpoint = state_->network.Endpoint(static_cast<kit::PeerId>(slot));
        peer.record = slot == 0 && options.recordFirstPeer;
        // The wrapper has to exist before the client, which is bound to one link when it is made.
        if (options.keepTraffic) peer.link = std::make_unique<KeepingLink>(endpoint, peer.traffic, state_->pass);
        peer.client = std::make_unique<kit::RelayClient>(peer.link ? *peer.link : endpoint, RelayNode);
    }
}

PeerMatch::~PeerMatch() = default;

std::int32_t PeerMatch::Players() const {
    return static_cast<std::int32_t>(state_->peers.size());
}

bool PeerMatch::Done() const {
    // The deadline comes first because a peer that does not manage to join would otherwise keep
    // the loop going.
    if (state_->now >= state_->deadline) return true;
    for (const Peer& peer : state_->peers)
        if (!state_->Ended(peer) && !(peer.session && peer.session->VerifiedTick() >= state_->options.tickLimit))
            return false;
    return true;
}

void PeerMatch::Step() {
    State& s = *state_;
    s.now += StepMicroseconds;
    // Raised before the peers run, so the first step is pass 1, where PlayPeerAlone starts too.
    ++s.pass;
    s.network.AdvanceTo(s.now);
    s.relay.Update(s.now);
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        Peer& peer = s.peers[static_cast<std::size_t>(slot)];
        // The clock is read around the peer's part alone, so the network and relay above stay out
        // of the sum.
        const double began = ThreadSeconds();
        StepPeer(peer, slot, s.content, s.setup, s.options);
        s.peerSeconds += ThreadSeconds() - began;
    }
}

std::int32_t PeerMatch::SlowestVerifiedTick() const {
    std::int32_t slowest = std::numeric_limits<std::int32_t>::max();
    for (const Peer& peer : state_->peers) slowest = std::min(slowest, peer.session ? peer.session->VerifiedTick() : 0);
    return slowest;
}

double PeerMatch::PeerProcessorSeconds() const {
    return state_->peerSeconds;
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

// Throws std::out_of_range for a slot that does not exist. Without kept traffic the result stays
// at its defaults, with agrees false.
PeerAlone PeerMatch::PlayPeerAlone(std::int32_t slot, std::int32_t from, std::int32_t through) const {
    const State& s = *state_;
    const Peer& online = s.peers.at(static_cast<std::size_t>(slot));
    PeerAlone result;
    if (!s.options.keepTraffic) return result;
    PeerMatchOptions options = s.options;
    // Observers of the match are not called a second time, and their work does not enter the
    // measured time.
    options.onTick = {};
    options.onUpdate = {};
    ReplayingLink link(online.traffic);
    Peer peer;
    // As the game's client does when it keeps its matches for replays.
    peer.record = true;
    // Made while link.pass is still 0, as the match's own pass counter is when its clients are
    // made.
    peer.client = std::make_unique<kit::RelayClient>(link, RelayNode);
    std::int64_t simulatedBefore = 0;
    std::int64_t verifiedBefore = 0;
    double began = 0;
    bool timing = false;
    for (link.pass = 1; link.pass <= s.pass && link.Agrees(); ++link.pass) {
        // Checked between passes: with from 101 and through 200, the clock starts once tick 100 is
        // verified and stops once tick 200 is. One pass may verify several ticks, so the counts
        // come from the session's statistics and not from the range.
        if (peer.session && !timing && peer.session->VerifiedTick() >= from - 1) {
            timing = true;
            simulatedBefore = peer.session->Stats().SimulatedTicks;
            verifiedBefore = peer.session->Stats().VerifiedTicks;
            began = ThreadSeconds();
        }
        if (timing && peer.session->VerifiedTick() >= through) break;
        StepPeer(peer, slot, s.content, s.setup, options);
    }
    if (timing) {
        result.processorSeconds = ThreadSeconds() - began;
        result.simulatedTicks = peer.session->Stats().SimulatedTicks - simulatedBefore;
        result.verifiedTicks = peer.session->Stats().VerifiedTicks - verifiedBefore;
    }
    // Played to the end, it must have used up what the kept peer got; stopped early, it must agree so far.
    result.agrees = link.pass > s.pass ? link.Finished() : link.Agrees();
    // Each checksum of the replayed peer must be in the match's record with the same value. The
    // reverse is not asked, since a run that stops early has fewer.
    for (const auto& [tick, sum] : peer.checksums) {
        const auto kept = online.checksums.find(tick);
        result.agrees = result.agrees && kept != online.checksums.end() && kept->second == sum;
    }
    return result;
}

// Gives nothing while the first peer has not joined or has no recording.
std::optional<kit::Replay> PeerMatch::FirstPeerRecording() const {
    const Peer& first = state_->peers.front();
    kit::ReplayWriter* recording = first.session ? first.session->Recording() : nullptr;
    if (recording == nullptr) return std::nullopt;
    return kit::Replay::Read(recording->Bytes());
}

PeerMatchReport PeerMatch::Report() const {
    const State& s = *state_;
    PeerMatchReport report;
    // The match counts as ended only if it ended for all peers, whereas ticks below is the highest
    // verified tick of any one.
    report.ended = std::all_of(s.peers.begin(), s.peers.end(), [&](const Peer& peer) { return s.Ended(peer); });
    std::int64_t received = 0;
    for (std::int32_t slot = 0; slot < Players(); ++slot) {
        const Peer& peer = s.peers[static_cast<std::size_t>(slot)];
        if (peer.session) report.ticks = std::max(report.ticks, peer.session->VerifiedTick());
        if (peer.session) report.desyncs += static_cast<std::int64_t>(peer.session->Divergences().size());
        received += s.network.BytesReceived(static_cast<kit::PeerId>(slot));
    }
    // Three sources are added up, so one mismatch can count more than once; zero means that none
    // of them found any.
    report.desyncs += DisagreeingTicks(s.peers) + static_cast<std::int64_t>(s.relay.Divergences().size());
    const double seconds = static_cast<double>(s.now) / 1e6;
    // 400,000 bytes over 10 simulated seconds and 4 peers give 10,000. What peers sent is measured
    // as what the relay received.
    report.bytesPerSecond = seconds > 0 ? static_cast<double>(received) / seconds / Players() : 0;
    report.sentBytesPerSecond =
        seconds > 0 ? static_cast<double>(s.network.BytesReceived(RelayNode)) / seconds / Players() : 0;
    report.confirmedInputs = s.relay.Stats().ConfirmedInputs;
    report.lateInputs = s.relay.Stats().ReplacedInputs;
    report.errors = s.log.Errors();
    report.warnings = s.log.Warnings();
    const std::int64_t verified = VerifiedTicks();
    // 1,500 simulated ticks for 1,000 verified ones give 1.5, so half as many again were simulated
    // anew.
    report.simulatedPerTick = verified > 0 ? static_cast<double>(SimulatedTicks()) / static_cast<double>(verified) : 0;
    return report;
}

PeerMatchReport PlayPeerMatch(const sim::BakedContent& content, const MatchSetup& setup,
                              const PeerMatchOptions& options) {
    PeerMatch match(content, setup, options);
    while (!match.Done()) match.Step();
    PeerMatchReport report = match.Report();
    if (!options.keepTraffic) return report;
    double seconds = 0;
    std::int64_t verified = 0;
    for (std::int32_t slot = 0; slot < match.Players(); ++slot) {
        // From tick 1 without an upper end, so the peer runs through the match's last pass unless
        // it disagrees earlier.
        const PeerAlone alone = match.PlayPeerAlone(slot, 1, std::numeric_limits<std::int32_t>::max());
        seconds += alone.processorSeconds;
        verified += alone.verifiedTicks;
        if (!alone.agrees) ++report.desyncs;
    }
    // Total time over total ticks: 0.5 s and 0.7 s for two peers with 3,000 ticks each give 200
    // microseconds.
    report.processorMicrosecondsPerTickPerPeer = verified > 0 ? seconds * 1e6 / static_cast<double>(verified) : 0;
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
    // Scaling by 100 before rounding keeps two places: 3 late of 700 inputs is 0.42857 and becomes
    // 0.43.
    line["lateInputPercent"] = std::round(late * 100) / 100;
    line["errors"] = report.errors;
    line["warnings"] = report.warnings;
    line["processorMicrosecondsPerTickPerPeer"] =
        static_cast<std::int64_t>(std::llround(report.processorMicrosecondsPerTickPerPeer));
    line["simulatedPerTick"] = std::round(report.simulatedPerTick * 100) / 100;
    return boost::json::serialize(line);
}

} // namespace skirlane_sim
