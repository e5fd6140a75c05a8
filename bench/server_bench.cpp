#include "server/rooms/enet_relay.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rooms = 100;
constexpr int PeersPerRoom = 6;
constexpr int TickHz = 60;
constexpr int InputBytes = 64;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

/// 100 rooms of six peers each send one input a tick through the relay; a tick is confirmed at a peer when
/// the inputs of its five room-mates have arrived. Reports the whole process's CPU use (relay and the
/// simulated peers together) and how late the 99th percentile of confirmations is, in ticks.
void RelaySixPlayerMatches(benchmark::State& state) {
    const int ticks = static_cast<int>(state.range(0));
    server::EnetRelay relay("127.0.0.1", 0, std::make_unique<server::ForwardingRelay>());
    ENetHost* host = enet_host_create(nullptr, Rooms * PeersPerRoom, 2, 0, 0);
    std::vector<ENetPeer*> peers;
    std::vector<std::string> tickets;
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = relay.Port();
    for (int room = 0; room < Rooms; ++room)
        for (int slot = 0; slot < PeersPerRoom; ++slot) {
            tickets.push_back(relay.Issue("room" + std::to_string(room), slot));
            auto* peer = enet_host_connect(host, &address, 2, 0);
            peer->data = reinterpret_cast<void*>(static_cast<std::intptr_t>(peers.size()));
            peers.push_back(peer);
        }
    int connected = 0;
    ENetEvent event;
    const auto connectDeadline = Clock::now() + std::chrono::seconds(20);
    while (connected < static_cast<int>(peers.size()) && Clock::now() < connectDeadline)
        if (enet_host_service(host, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) {
            const auto index = reinterpret_cast<std::intptr_t>(event.peer->data);
            const auto& ticket = tickets[static_cast<std::size_t>(index)];
            enet_peer_send(event.peer, 0, enet_packet_create(ticket.data(), ticket.size(), ENET_PACKET_FLAG_RELIABLE));
            enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 2, 0);
            ++connected;
        }
    enet_host_flush(host);
    // Let every ticket be spent before the first input.
    const auto settle = Clock::now() + std::chrono::milliseconds(500);
    while (Clock::now() < settle) enet_host_service(host, &event, 10);
    // (peer, tick) -> inputs received
    std::map<std::pair<std::intptr_t, int>, int> received;
    std::vector<double> lateness;
    const auto tickLength = std::chrono::microseconds(1'000'000 / TickHz);
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = CpuSeconds();
        std::vector<Clock::time_point> sentAt(static_cast<std::size_t>(ticks));
        int tick = 0;
        auto next = start;
        const auto end = start + tickLength * (ticks + 30);
        while (Clock::now() < end) {
            if (tick < ticks && Clock::now() >= next) {
                sentAt[static_cast<std::size_t>(tick)] = Clock::now();
                for (std::size_t i = 0; i < peers.size(); ++i) {
                    std::uint8_t packet[InputBytes + 5] = {};
                    packet[0] = static_cast<std::uint8_t>(i % PeersPerRoom);
                    std::memcpy(packet + 1, &tick, sizeof tick);
                    enet_peer_send(peers[i], 1, enet_packet_create(packet, sizeof packet, 0));
                }
                enet_host_flush(host);
                ++tick;
                next += tickLength;
            }
            while (enet_host_service(host, &event, 1) > 0) {
                if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
                int sentTick = 0;
                if (event.packet->dataLength >= 5) {
                    std::memcpy(&sentTick, event.packet->data + 1, sizeof sentTick);
                    const auto key = std::make_pair(reinterpret_cast<std::intptr_t>(event.peer->data), sentTick);
                    if (++received[key] == PeersPerRoom - 1) {
                        const auto late =
                            std::chrono::duration<double>(Clock::now() - sentAt[static_cast<std::size_t>(sentTick)]);
                        lateness.push_back(late.count() * TickHz);
                        received.erase(key);
                    }
                }
                enet_packet_destroy(event.packet);
            }
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["cpu_cores"] = (CpuSeconds() - cpuStart) / wall;
    }
    // A tick never confirmed counts as infinitely late.
    const auto expected = static_cast<std::size_t>(ticks) * Rooms * PeersPerRoom;
    state.counters["confirmed_share"] = static_cast<double>(lateness.size()) / static_cast<double>(expected);
    lateness.resize(expected, 1e9);
    std::sort(lateness.begin(), lateness.end());
    state.counters["p99_late_ticks"] = lateness[expected * 99 / 100];
    enet_host_destroy(host);
}

BENCHMARK(RelaySixPlayerMatches)->Arg(180)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
