#include "server/rooms/enet_relay.h"

#include "server/backend/secrets.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace server {

void ForwardingRelay::PeerJoined(const std::string& room, int slot, RelayOutput&) {
    auto& peers = peers_[room];
    if (std::find(peers.begin(), peers.end(), slot) == peers.end()) peers.push_back(slot);
}

void ForwardingRelay::PeerPacket(const std::string& room, int slot, std::span<const std::uint8_t> bytes,
                                 RelayOutput& output) {
    if (bytes.empty() || bytes[0] != slot) return;
    for (int peer : peers_[room])
        if (peer != slot) output.SendTo(room, peer, bytes, false);
}

void ForwardingRelay::PeerLeft(const std::string& room, int slot, RelayOutput&) {
    auto& peers = peers_[room];
    peers.erase(std::remove(peers.begin(), peers.end(), slot), peers.end());
}

void ForwardingRelay::RoomClosed(const std::string& room) {
    peers_.erase(room);
}

struct EnetRelay::Impl final : RelayOutput {
    ENetHost* host = nullptr;
    std::map<std::pair<std::string, int>, ENetPeer*> peers;

    void SendTo(const std::string& room, int slot, std::span<const std::uint8_t> bytes, bool reliable) override {
        auto found = peers.find({room, slot});
        if (found == peers.end()) return;
        auto* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(found->second, reliable ? 0 : 1, packet);
    }
};

namespace {

struct PeerData {
    std::string room;
    int slot = -1;
};

std::once_flag enetInit;

} // namespace

EnetRelay::EnetRelay(const std::string& address, std::uint16_t port, std::unique_ptr<RelayHost> host)
    : impl_(std::make_unique<Impl>()), host_(std::move(host)) {
    std::call_once(enetInit, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet failed to start");
    });
    ENetAddress bind{};
    if (enet_address_set_host_ip(&bind, address.c_str()) != 0) throw std::runtime_error("Bad relay address");
    bind.port = port;
    impl_->host = enet_host_create(&bind, 1024, 2, 0, 0);
    if (!impl_->host) throw std::runtime_error("Cannot bind the relay's UDP port");
    port_ = impl_->host->address.port;
    thread_ = std::thread([this] { Run(); });
}

EnetRelay::~EnetRelay() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    enet_host_destroy(impl_->host);
}

std::string EnetRelay::Issue(const std::string& room, int slot) {
    auto ticket = RandomHex(16);
    std::lock_guard lock(mutex_);
    tickets_[ticket] = {room, slot};
    return ticket;
}

void EnetRelay::Revoke(const std::string& room) {
    std::lock_guard lock(mutex_);
    std::erase_if(tickets_, [&](const auto& entry) { return entry.second.room == room; });
}

void EnetRelay::Run() {
    while (!stop_) {
        ENetEvent event;
        while (enet_host_service(impl_->host, &event, 5) > 0) {
            auto* data = static_cast<PeerData*>(event.peer->data);
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                event.peer->data = new PeerData();
                enet_peer_timeout(event.peer, 0, 5000, 10000);
                // Inputs are small and late ones are useless: never slow a peer's unreliable traffic down.
                enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 2, 0);
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
                if (data && data->slot < 0) {
                    const std::string ticket(reinterpret_cast<const char*>(bytes.data()), bytes.size());
                    std::optional<Admission> admission;
                    {
                        std::lock_guard lock(mutex_);
                        if (auto found = tickets_.find(ticket); found != tickets_.end()) {
                            admission = found->second;
                            tickets_.erase(found);
                        }
                    }
                    if (!admission) {
                        enet_peer_disconnect(event.peer, 0);
                    } else {
                        data->room = admission->room;
                        data->slot = admission->slot;
                        if (auto old = impl_->peers.find({data->room, data->slot}); old != impl_->peers.end())
                            enet_peer_disconnect(old->second, 0);
                        impl_->peers[{data->room, data->slot}] = event.peer;
                        host_->PeerJoined(data->room, data->slot, *impl_);
                    }
                } else if (data) {
                    host_->PeerPacket(data->room, data->slot, bytes, *impl_);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                if (data) {
                    if (data->slot >= 0) {
                        auto found = impl_->peers.find({data->room, data->slot});
                        if (found != impl_->peers.end() && found->second == event.peer) {
                            impl_->peers.erase(found);
                            host_->PeerLeft(data->room, data->slot, *impl_);
                            const bool empty = std::none_of(impl_->peers.begin(), impl_->peers.end(),
                                                            [&](const auto& p) { return p.first.first == data->room; });
                            if (empty) host_->RoomClosed(data->room);
                        }
                    }
                    delete data;
                    event.peer->data = nullptr;
                }
                break;
            default:
                break;
            }
            if (stop_) break;
        }
    }
}

} // namespace server
