#pragma once

#include "platform/kit/relay/relay_client.h"
#include "platform/kit/relay/relay_keep_alive.h"
#include "platform/kit/relay/relay_server.h"
#include "platform/kit/relay/simulated_network.h"
#include "platform/kit/session/session.h"
#include "tests/kit/session/test_game.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kit::testing {

inline constexpr PeerId RelayNode = 100;

/// A peer's link as its owner uses it, with what the network link's own thread does on the side: it tells an armed
/// keep-alive of each datagram that the owner sends, and sends the keep-alive whenever it is due.
class OwnerLink final : public DatagramLink {
public:
    OwnerLink(DatagramLink& link, const std::int64_t& now) : link_(link), now_(now) {}

    void Send(PeerId peer, std::span<const std::uint8_t> bytes) override {
        if (keepAlive) keepAlive->OwnerSent(now_);
        link_.Send(peer, bytes);
    }
    [[nodiscard]] std::optional<Datagram> Receive() override { return link_.Receive(); }
    void Tick(PeerId relay) {
        if (!keepAlive) return;
        if (const auto* bytes = keepAlive->Due(now_)) link_.Send(relay, *bytes);
    }

    std::optional<RelayKeepAlive> keepAlive;

private:
    DatagramLink& link_;
    const std::int64_t& now_;
};

/// A whole match over the simulated network: one relay and a peer per slot, each running the test game in a
/// multiplayer session once it has the match configuration.
struct RelayMatch {
    struct Peer {
        std::unique_ptr<OwnerLink> link;
        std::unique_ptr<RelayClient> client;
        std::unique_ptr<TestGame> game;
        std::unique_ptr<Session> session;
        std::map<std::int32_t, std::uint64_t> checksums;
        bool vanished = false;
        /// When set, the session starts from this snapshot of the verified frame `snapshotTick`.
        std::vector<std::uint8_t> snapshot;
        std::int32_t snapshotTick = 0;
        /// How long the peer is busy loading once it has the configuration: its owner neither sends nor reads
        /// meanwhile; with `keepsAlive` its link speaks for it.
        std::int64_t loadMicroseconds = 0;
        bool keepsAlive = false;
        std::optional<std::int64_t> loadedAt;
        /// A stretch of the match in which the owner is busy, as in a long frame: it neither sends nor reads.
        std::int64_t busyFrom = 0;
        std::int64_t busyUntil = 0;
    };

    RelayMatch(std::int32_t players, std::uint64_t seed, RelaySettings settings = {}) : network(seed) {
        settings.PlayerCount = players;
        if (settings.MatchConfig.empty()) settings.MatchConfig = std::vector<std::uint8_t>(300, 42);
        relay = std::make_unique<RelayServer>(network.Endpoint(RelayNode), settings);
        for (std::int32_t slot = 0; slot < players; ++slot) {
            relay->Admit(static_cast<PeerId>(slot), slot);
            auto& peer = peers.emplace_back();
            Connect(peer, static_cast<PeerId>(slot));
        }
    }

    /// Gives each peer a round trip between 20 and 250 ms, jitter, loss, duplicates and reordering.
    void MakeRough(std::int32_t lossPercent) {
        for (std::size_t slot = 0; slot < peers.size(); ++slot) {
            LinkProfile profile;
            profile.LatencyMicroseconds = 20'000 + static_cast<std::int64_t>(slot) * 230'000 / 11;
            profile.JitterMicroseconds = 30'000;
            profile.LossPercent = lossPercent / 2 + (lossPercent % 2);
            profile.DuplicatePercent = 5;
            profile.ReorderPercent = 5;
            network.SetProfile(static_cast<PeerId>(slot), profile);
        }
    }

    /// A new connection of the peer of `slot`, under a new id, which starts its session from the first tick.
    void Reconnect(std::int32_t slot, PeerId id) {
        auto& peer = peers[static_cast<std::size_t>(slot)];
        peer = Peer{};
        Connect(peer, id);
        relay->Admit(id, slot);
    }

    void Connect(Peer& peer, PeerId id) {
        peer.link = std::make_unique<OwnerLink>(network.Endpoint(id), now);
        peer.client = std::make_unique<RelayClient>(*peer.link, RelayNode);
    }

    void Vanish(std::int32_t slot) {
        network.Vanish(static_cast<PeerId>(slot));
        peers[static_cast<std::size_t>(slot)].vanished = true;
    }

    /// Moves every clock on by `step` microseconds.
    void Run(std::int64_t step) {
        now += step;
        network.AdvanceTo(now);
        relay->Update(now);
        for (std::size_t slot = 0; slot < peers.size(); ++slot) {
            auto& peer = peers[slot];
            if (peer.vanished) continue;
            peer.link->Tick(RelayNode);
            if (peer.loadedAt && now < *peer.loadedAt) continue;
            if (now >= peer.busyFrom && now < peer.busyUntil) continue;
            if (peer.session) {
                peer.session->UpdateMicroseconds(step);
                continue;
            }
            peer.client->Advance(step);
            if (peer.client->HasConfiguration() && !peer.loadedAt && peer.loadMicroseconds > 0) {
                peer.loadedAt = now + peer.loadMicroseconds;
                if (peer.keepsAlive) peer.link->keepAlive.emplace(peer.client->KeepAliveDatagram(), now);
                continue;
            }
            if (peer.client->HasConfiguration()) Join(peer);
            peer.client->Flush();
        }
    }

    void RunFor(std::int64_t duration, std::int64_t step = 4'000) {
        for (std::int64_t end = now + duration; now < end;) Run(step);
    }

    void Join(Peer& peer) {
        const std::int32_t players = peer.client->PlayerCount();
        peer.game = std::make_unique<TestGame>(players);
        SessionStart start;
        start.Mode = SessionMode::Multiplayer;
        start.Config.PlayerCount = players;
        start.MatchConfig = peer.client->Configuration();
        start.Channel = peer.client.get();
        start.Record = true;
        start.Snapshot = peer.snapshot;
        start.InitialTick = peer.snapshot.empty() ? peer.client->InitialTick() : peer.snapshotTick;
        start.PollInput = [](std::int32_t player, std::int32_t tick, PlayerInput& input) {
            input = SteeringInput(player, tick);
        };
        peer.session = std::make_unique<Session>(*peer.game, std::move(start));
        peer.session->OnVerifiedChecksum = [&peer](std::int32_t tick, std::uint64_t sum) {
            peer.checksums[tick] = sum;
        };
        const auto slot = peer.client->LocalPlayer();
        peer.session->SetPlayerData(slot, std::vector<std::uint8_t>(200 + static_cast<std::size_t>(slot), 3));
        peer.client->SetReady(true);
    }

    SimulatedNetwork network;
    std::unique_ptr<RelayServer> relay;
    std::vector<Peer> peers;
    std::int64_t now = 0;
};

} // namespace kit::testing
