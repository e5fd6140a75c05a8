#include "platform/kit/relay/relay_client.h"
#include "platform/kit/session/tick_inputs.h"
#include "platform/online/match_setup.h"
#include "server/rooms/enet_relay.h"
#include "server/rooms/match_relay.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rooms = 100;
constexpr int PeersPerRoom = 6;

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

/// One simulated player: the kit's relay client over its ENet peer, sending an input for every tick of its
/// input clock, as a session would.
struct BenchPeer final : kit::DatagramLink {
    ENetPeer* peer = nullptr;
    std::deque<std::vector<std::uint8_t>> arrived;
    std::unique_ptr<kit::RelayClient> client;
    std::int32_t sentThrough = 0;
    /// Arrival of each confirmed tick minus the tick's start, in microseconds.
    std::vector<std::pair<std::int32_t, std::int64_t>> arrivals;

    void Send(kit::PeerId, std::span<const std::uint8_t> bytes) override {
        enet_peer_send(peer, online::RelayDatagramChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED));
    }
    std::optional<kit::Datagram> Receive() override {
        if (arrived.empty()) return std::nullopt;
        kit::Datagram datagram{0, std::move(arrived.front())};
        arrived.pop_front();
        return datagram;
    }

    void Step(std::int64_t elapsed, std::int64_t now, bool measuring) {
        client->Advance(elapsed);
        if (client->HasConfiguration()) client->SetReady(true);
        if (const auto clock = client->InputClock()) {
            const auto due = static_cast<std::int32_t>(kit::TickAt(*clock));
            if (sentThrough == 0) sentThrough = due - 1;
            for (; sentThrough < due; ++sentThrough) {
                kit::PlayerInput input;
                input.Flags = kit::InputRepeatable;
                input.Bytes[0] = static_cast<std::uint8_t>(sentThrough);
                client->SendInput(sentThrough + 1, input);
            }
        }
        while (const auto tick = client->TakeConfirmedTick())
            if (measuring) arrivals.emplace_back(tick->Tick, now - kit::TickMicroseconds(tick->Tick));
        client->Flush();
    }
};

/// 100 rooms of six players each run a match through the server's relay for `ticks` ticks after every match has
/// started. Reports the relay thread's CPU use in cores (the process's, less the thread that plays the peers),
/// the share of the ticks that reached the peers, and how late the 99th percentile arrived, in ticks, against
/// the earliest that each peer saw, so that a tick confirmed or delivered late shows and the constant way over
/// loopback does not.
void RelaySixPlayerMatches(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0));
    // Every peer plays from loopback, so the one address may hold all of the relay's places.
    server::EnetRelay relay("127.0.0.1", 0, std::make_unique<server::MatchRelay>(), server::MonotonicNowUs,
                            server::EnetRelay::Places);
    ENetHost* host = enet_host_create(nullptr, Rooms * PeersPerRoom, online::RelayChannelCount, 0, 0);
    std::vector<std::unique_ptr<BenchPeer>> peers;
    std::vector<std::string> tickets;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = relay.Port();
    for (int room = 0; room < Rooms; ++room) {
        relay.SetMaster("room" + std::to_string(room), 0);
        for (int slot = 0; slot < PeersPerRoom; ++slot) {
            tickets.push_back(relay.Issue("room" + std::to_string(room), slot,
                                          "player-" + std::to_string(room) + "-" + std::to_string(slot)));
            auto& peer = peers.emplace_back(std::make_unique<BenchPeer>());
            peer->client = std::make_unique<kit::RelayClient>(*peer, 0);
            peer->peer = enet_host_connect(host, &address, online::RelayChannelCount, 0);
            peer->peer->data = peer.get();
        }
    }
    const online::MatchSetup setup{PeersPerRoom, std::vector<std::uint8_t>(300, 42)};
    const auto setupBytes = online::EncodeMatchSetup(setup);
    const auto reliable = [](ENetPeer* peer, const auto& bytes) {
        enet_peer_send(peer, online::RelayControlChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    };

    std::int64_t last = NowMicroseconds();
    const auto pump = [&](bool measuring) {
        ENetEvent event;
        int got = enet_host_service(host, &event, 1);
        for (; got > 0; got = enet_host_check_events(host, &event)) {
            auto* peer = static_cast<BenchPeer*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                const auto index = static_cast<std::size_t>(
                    std::find_if(peers.begin(), peers.end(), [&](const auto& p) { return p.get() == peer; }) -
                    peers.begin());
                reliable(event.peer, tickets[index]);
                if (index % PeersPerRoom == 0) reliable(event.peer, setupBytes);
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 2, 0);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                peer->arrived.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
            }
        }
        const auto now = NowMicroseconds();
        for (auto& peer : peers) peer->Step(now - last, now, measuring);
        last = now;
        enet_host_flush(host);
    };

    // Until every peer has its first confirmed tick, or 30 s.
    const auto started = [&] {
        return std::all_of(peers.begin(), peers.end(), [](const auto& p) { return p->sentThrough > 0; });
    };
    for (const auto deadline = Clock::now() + std::chrono::seconds(30); !started() && Clock::now() < deadline;)
        pump(false);

    for (auto _ : state) {
        const auto start = Clock::now();
        const double processStart = ProcessCpuSeconds();
        const double peersStart = ThreadCpuSeconds();
        const auto end = start + std::chrono::microseconds(kit::TickMicroseconds(ticks));
        while (Clock::now() < end) pump(true);
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double peersCpu = ThreadCpuSeconds() - peersStart;
        state.counters["relay_cores"] = (ProcessCpuSeconds() - processStart - peersCpu) / wall;
        state.counters["peer_cores"] = peersCpu / wall;
    }
    std::vector<double> lateness;
    for (const auto& peer : peers) {
        std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
        for (const auto& [tick, at] : peer->arrivals) earliest = std::min(earliest, at);
        for (const auto& [tick, at] : peer->arrivals)
            lateness.push_back(static_cast<double>(at - earliest) / static_cast<double>(kit::TickMicroseconds(1)));
    }
    // A tick that never arrived counts as infinitely late.
    const auto expected = static_cast<std::size_t>(ticks) * peers.size();
    state.counters["confirmed_share"] = static_cast<double>(lateness.size()) / static_cast<double>(expected);
    lateness.resize(std::max(expected, lateness.size()), 1e9);
    std::sort(lateness.begin(), lateness.end());
    state.counters["p99_late_ticks"] = lateness[lateness.size() * 99 / 100];
    for (auto& peer : peers) enet_peer_disconnect_now(peer->peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
}

BENCHMARK(RelaySixPlayerMatches)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
