#include "server/rooms/match_relay.h"

#include "platform/kit/relay/relay_protocol.h"

#include <spdlog/spdlog.h>

#include <deque>

namespace server {

namespace {

/// Most datagrams of a room waiting for the relay's next update; the relay takes them in every millisecond.
constexpr std::size_t MaxWaitingDatagrams = 4096;

} // namespace

/// One room's relay and the link that it sees: each admitted peer under an id of its own connection, so that a
/// datagram meant for a replaced or departed connection goes nowhere.
struct MatchRelay::Room final : kit::DatagramLink {
    std::string name;
    RelayOutput* output = nullptr;
    std::map<int, kit::PeerId> peerOfSlot;
    std::map<kit::PeerId, int> slotOfPeer;
    std::deque<kit::Datagram> inbox;
    std::unique_ptr<kit::RelayServer> relay;
    int playerCount = 0;
    kit::PeerId nextPeer = 1;
    /// Set while a new connection replaces an old one, whose drop must not end the new link.
    bool admitting = false;

    void Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) override {
        const auto found = slotOfPeer.find(peer);
        if (found == slotOfPeer.end()) return;
        // The close datagram goes reliably, since the link ends right after it and must not overtake it.
        const bool closing = !bytes.empty() && bytes[0] == static_cast<std::uint8_t>(kit::RelayPacketType::Close);
        output->SendTo(name, found->second, bytes, closing);
    }

    std::optional<kit::Datagram> Receive() override {
        if (inbox.empty()) return std::nullopt;
        auto datagram = std::move(inbox.front());
        inbox.pop_front();
        return datagram;
    }

    void Admit(int slot, kit::PeerId peer) {
        if (slot < playerCount) {
            admitting = true;
            relay->Admit(peer, slot);
            admitting = false;
            return;
        }
        spdlog::warn("Relay: room {} turns away slot {}: the match has {} players", name, slot, playerCount);
        output->SendTo(name, slot, kit::EncodeRelayPacket(kit::RelayClosePacket{"no place in this match"}), true);
        output->Disconnect(name, slot);
    }
};

MatchRelay::MatchRelay(kit::RelaySettings settings) : settings_(std::move(settings)) {}

MatchRelay::~MatchRelay() = default;

MatchRelay::Room& MatchRelay::Open(const std::string& name, RelayOutput& output) {
    auto& room = rooms_[name];
    if (!room) {
        room = std::make_unique<Room>();
        room->name = name;
    }
    room->output = &output;
    return *room;
}

void MatchRelay::PeerJoined(const std::string& name, int slot, RelayOutput& output) {
    auto& room = Open(name, output);
    if (const auto old = room.peerOfSlot.find(slot); old != room.peerOfSlot.end()) room.slotOfPeer.erase(old->second);
    const auto peer = room.nextPeer++;
    room.peerOfSlot[slot] = peer;
    room.slotOfPeer[peer] = slot;
    if (room.relay) room.Admit(slot, peer);
}

void MatchRelay::PeerPacket(const std::string& name, int slot, std::span<const std::uint8_t> bytes, RelayOutput&) {
    const auto found = rooms_.find(name);
    if (found == rooms_.end()) return;
    auto& room = *found->second;
    const auto peer = room.peerOfSlot.find(slot);
    // Before the set-up there is nothing to answer; the peer repeats itself until there is.
    if (!room.relay || peer == room.peerOfSlot.end() || room.inbox.size() >= MaxWaitingDatagrams) return;
    room.inbox.push_back({peer->second, {bytes.begin(), bytes.end()}});
}

void MatchRelay::MatchSetUp(const std::string& name, int slot, online::MatchSetup setup, RelayOutput& output) {
    auto& room = Open(name, output);
    if (room.relay) {
        spdlog::info("Relay: room {} keeps its match set-up; slot {} sent another", name, slot);
        return;
    }
    auto settings = settings_;
    settings.PlayerCount = setup.playerCount;
    settings.MatchConfig = std::move(setup.configuration);
    room.playerCount = setup.playerCount;
    room.relay = std::make_unique<kit::RelayServer>(room, std::move(settings));
    room.relay->OnPeerDropped = [&room](std::int32_t dropped, const std::string&) {
        if (!room.admitting && room.peerOfSlot.contains(dropped)) room.output->Disconnect(room.name, dropped);
    };
    // The relay's clock starts before anyone is admitted, so that nobody seems silent since the clock's zero.
    room.relay->Update(now_);
    spdlog::info("Relay: room {} is set up by slot {} for {} players", name, slot, setup.playerCount);
    for (const auto& [joined, peer] : std::map<int, kit::PeerId>(room.peerOfSlot)) room.Admit(joined, peer);
}

void MatchRelay::PeerLeft(const std::string& name, int slot, RelayOutput&) {
    const auto found = rooms_.find(name);
    if (found == rooms_.end()) return;
    auto& room = *found->second;
    const auto peer = room.peerOfSlot.find(slot);
    if (peer == room.peerOfSlot.end()) return;
    // The link is gone, so the host says the peer's goodbye for it: its player is absent from the next tick on.
    if (room.relay) {
        kit::RelayClientPacket leaving;
        leaving.Leaving = true;
        room.inbox.push_back({peer->second, kit::EncodeRelayPacket(leaving)});
    }
    room.slotOfPeer.erase(peer->second);
    room.peerOfSlot.erase(peer);
}

void MatchRelay::RoomClosed(const std::string& name) {
    rooms_.erase(name);
}

void MatchRelay::Update(std::int64_t nowMicroseconds, RelayOutput& output) {
    now_ = nowMicroseconds;
    for (auto& [name, room] : rooms_) {
        room->output = &output;
        if (room->relay) room->relay->Update(now_);
    }
}

} // namespace server
