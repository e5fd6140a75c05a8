#include "server/rooms/enet_relay.h"

#include "platform/kit/relay/relay_protocol.h"
#include "server/backend/secrets.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace server {

namespace {

struct PeerData {
    std::string room;
    int slot = -1;
    /// The account whose ticket admitted the peer.
    std::string userId;
    /// When the peer connected, on the relay's clock.
    std::int64_t connectedUs = 0;
    /// The relay ended this peer's link; what it still sends is ignored.
    bool closing = false;
};

std::once_flag enetInit;

/// Most events taken in before the relay's clock runs again, so that it keeps time under load.
constexpr int MaxEventsPerPass = 512;
/// The largest packet a peer may send: a whole match configuration with its set-up header.
constexpr std::size_t MaxPacketBytes = kit::RelayMaxConfigBytes + 64;
/// Longest ticket text looked up.
constexpr std::size_t MaxTicketBytes = 64;
/// How long the transport waits for a peer's acknowledgements before it gives the peer up. The match's own rule
/// (3 s without a datagram) is what drops a silent peer, with its reason in the close; the transport only pings,
/// and it judges its time-outs before it reads what has arrived, so after a stall of this thread, or of a slow or
/// starved peer, it would drop peers whose answers are already waiting. It must be the looser of the two rules.
constexpr enet_uint32 PeerTimeoutMinimumMs = 15000;
constexpr enet_uint32 PeerTimeoutMaximumMs = 30000;
/// The same for a peer admitted to a match, whose relay keeps the slot of a silent peer for 60 s: its link
/// outlasts that, so that a player whose machine stood still for most of it comes back on the same link.
constexpr enet_uint32 MatchPeerTimeoutMinimumMs = 75000;
constexpr enet_uint32 MatchPeerTimeoutMaximumMs = 90000;

} // namespace

struct EnetRelay::Impl final : RelayOutput {
    ENetHost* host = nullptr;
    std::map<std::pair<std::string, int>, ENetPeer*> peers;

    void SendTo(const std::string& room, int slot, std::span<const std::uint8_t> bytes, bool reliable) override {
        auto found = peers.find({room, slot});
        if (found == peers.end()) return;
        auto* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
        enet_peer_send(found->second, online::RelayDatagramChannel, packet);
    }

    void Disconnect(const std::string& room, int slot) override {
        auto found = peers.find({room, slot});
        if (found == peers.end()) return;
        static_cast<PeerData*>(found->second->data)->closing = true;
        enet_peer_disconnect_later(found->second, 0);
    }
};

EnetRelay::EnetRelay(const std::string& address, std::uint16_t port, std::unique_ptr<RelayHost> host,
                     std::function<std::int64_t()> clockMicroseconds, std::size_t placesPerAddress)
    : impl_(std::make_unique<Impl>()), host_(std::move(host)), clock_(std::move(clockMicroseconds)) {
    std::call_once(enetInit, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet failed to start");
    });
    ENetAddress bind{};
    if (enet_address_set_host_ip(&bind, address.c_str()) != 0) throw std::runtime_error("Bad relay address");
    bind.port = port;
    impl_->host = enet_host_create(&bind, Places, online::RelayChannelCount, 0, 0);
    if (!impl_->host) throw std::runtime_error("Cannot bind the relay's UDP port");
    // ENet refuses a connection from an address that holds this many places already.
    impl_->host->duplicatePeers = std::max<std::size_t>(placesPerAddress, 1);
    impl_->host->maximumPacketSize = MaxPacketBytes;
    impl_->host->maximumWaitingData = 4 * MaxPacketBytes;
    port_ = impl_->host->address.port;
    thread_ = std::thread([this] { Run(); });
}

EnetRelay::~EnetRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (std::size_t i = 0; i < impl_->host->peerCount; ++i) {
        delete static_cast<PeerData*>(impl_->host->peers[i].data);
        impl_->host->peers[i].data = nullptr;
    }
    enet_host_destroy(impl_->host);
}

std::string EnetRelay::Issue(const std::string& room, int slot, const std::string& userId) {
    const auto now = clock_();
    std::lock_guard lock(mutex_);
    return tickets_.Issue(room, slot, userId, now);
}

void EnetRelay::Withdraw(const std::string& ticket) {
    std::lock_guard lock(mutex_);
    tickets_.Withdraw(ticket);
}

void EnetRelay::Revoke(const std::string& room, const std::string& userId) {
    std::lock_guard lock(mutex_);
    tickets_.Revoke(room, userId);
}

void EnetRelay::Revoke(const std::string& room) {
    std::lock_guard lock(mutex_);
    tickets_.Revoke(room);
    masters_.erase(room);
}

void EnetRelay::SetMaster(const std::string& room, int slot) {
    std::lock_guard lock(mutex_);
    masters_[room] = slot;
}

void EnetRelay::Run() {
    while (!stop_) {
        ENetEvent event;
        int got = enet_host_service(impl_->host, &event, 1);
        for (int handled = 0; got > 0 && handled < MaxEventsPerPass; ++handled) {
            Handle(event);
            got = enet_host_check_events(impl_->host, &event);
        }
        const auto now = clock_();
        host_->Update(now, *impl_);
        if (now - lastSweepUs_ >= 250'000) Sweep(now);
        enet_host_flush(impl_->host);
    }
}

void EnetRelay::Sweep(std::int64_t nowUs) {
    lastSweepUs_ = nowUs;
    for (std::size_t i = 0; i < impl_->host->peerCount; ++i) {
        auto& peer = impl_->host->peers[i];
        auto* data = static_cast<PeerData*>(peer.data);
        if (!data || data->slot >= 0 || nowUs - data->connectedUs < TicketDeadlineUs) continue;
        // A peer that never showed a ticket gives its place back at once: it has no say in a match, and it would
        // not answer a polite goodbye.
        peer.data = nullptr;
        delete data;
        enet_peer_disconnect_now(&peer, 0);
    }
    std::lock_guard lock(mutex_);
    tickets_.Expire(nowUs);
}

void EnetRelay::Handle(ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        event.peer->data = new PeerData();
        static_cast<PeerData*>(event.peer->data)->connectedUs = clock_();
        enet_peer_timeout(event.peer, 0, PeerTimeoutMinimumMs, PeerTimeoutMaximumMs);
        // Inputs are small and late ones are useless: never slow a peer's unreliable traffic down.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 2, 0);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        Receive(event);
        enet_packet_destroy(event.packet);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        Disconnected(event);
        break;
    default:
        break;
    }
}

void EnetRelay::Receive(ENetEvent& event) {
    auto* data = static_cast<PeerData*>(event.peer->data);
    if (!data || data->closing) return;
    const std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
    // Until its ticket is spent, a peer is nobody: only a ticket on the control channel counts.
    if (data->slot < 0) {
        if (event.channelID == online::RelayControlChannel) Admit(event);
        return;
    }
    if (event.channelID == online::RelayDatagramChannel) {
        host_->PeerPacket(data->room, data->slot, bytes, *impl_);
        return;
    }
    std::optional<int> master;
    {
        std::lock_guard lock(mutex_);
        if (auto found = masters_.find(data->room); found != masters_.end()) master = found->second;
    }
    if (master != data->slot) {
        spdlog::warn("Relay: room {} slot {} is not the master and may not set the match up", data->room, data->slot);
        return;
    }
    try {
        host_->MatchSetUp(data->room, data->slot, online::DecodeMatchSetup(bytes), *impl_);
    } catch (const std::invalid_argument& error) {
        spdlog::warn("Relay: room {} sent a bad match set-up ({})", data->room, error.what());
    }
}

void EnetRelay::Admit(ENetEvent& event) {
    auto* data = static_cast<PeerData*>(event.peer->data);
    std::optional<RelayTickets::Seat> admission;
    if (event.packet->dataLength <= MaxTicketBytes) {
        const std::string_view ticket(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
        const auto now = clock_();
        std::lock_guard lock(mutex_);
        admission = tickets_.Spend(ticket, now);
    }
    const auto old = admission ? impl_->peers.find({admission->room, admission->slot}) : impl_->peers.end();
    const bool taken = old != impl_->peers.end() &&
                       !RelayTickets::MayTake(*admission, &static_cast<PeerData*>(old->second->data)->userId);
    if (taken)
        spdlog::warn("Relay: room {} keeps slot {} for its peer; a ticket of another account was refused",
                     admission->room, admission->slot);
    if (!admission || taken) {
        data->closing = true;
        enet_peer_disconnect(event.peer, 0);
        return;
    }
    data->room = admission->room;
    data->slot = admission->slot;
    data->userId = admission->userId;
    enet_peer_timeout(event.peer, 0, MatchPeerTimeoutMinimumMs, MatchPeerTimeoutMaximumMs);
    // The same account coming back (a new link after a lost one) takes its slot over.
    if (old != impl_->peers.end()) {
        static_cast<PeerData*>(old->second->data)->closing = true;
        enet_peer_disconnect(old->second, 0);
    }
    impl_->peers[{data->room, data->slot}] = event.peer;
    host_->PeerJoined(data->room, data->slot, *impl_);
}

void EnetRelay::Disconnected(ENetEvent& event) {
    auto* data = static_cast<PeerData*>(event.peer->data);
    if (!data) return;
    event.peer->data = nullptr;
    const std::unique_ptr<PeerData> owned(data);
    if (data->slot < 0) return;
    auto found = impl_->peers.find({data->room, data->slot});
    if (found == impl_->peers.end() || found->second != event.peer) return;
    impl_->peers.erase(found);
    host_->PeerLeft(data->room, data->slot, *impl_);
    const bool empty = std::none_of(impl_->peers.begin(), impl_->peers.end(),
                                    [&](const auto& p) { return p.first.first == data->room; });
    if (empty) host_->RoomClosed(data->room);
}

} // namespace server
