#include "platform/online/relay_client.h"

#include "platform/online/io_service.h"

#include <boost/asio.hpp>
#include <enet/enet.h>

#include <atomic>
#include <mutex>
#include <optional>

namespace online {

namespace asio = boost::asio;

namespace {

std::once_flag enetStarted;

/// How often ENet's own timers (resends, pings) run while no packet arrives.
constexpr auto ServiceInterval = std::chrono::milliseconds(10);

} // namespace

struct RelayClient::Impl : std::enable_shared_from_this<RelayClient::Impl> {
    Impl(Executor x, Events e) : executor(std::move(x)), events(std::move(e)), timer(IoService::Shared().Context()) {}

    ~Impl() {
        if (descriptor) descriptor->release();
        if (host) enet_host_destroy(host);
    }

    Executor executor;
    Events events;
    std::atomic<bool> alive{true};
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::optional<asio::posix::stream_descriptor> descriptor;
    asio::steady_timer timer;
    std::string ticket;
    bool connected = false;
    bool ended = false;

    void Post(std::function<void()> event) {
        if (!alive || !event) return;
        executor(std::move(event));
    }

    void Start(const std::string& address, std::uint16_t port, std::uint32_t timeoutMs) {
        std::call_once(enetStarted, [] { enet_initialize(); });
        host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetAddress target{};
        if (!host || enet_address_set_host(&target, address.c_str()) != 0) return End();
        target.port = port;
        peer = enet_host_connect(host, &target, 2, 0);
        if (!peer) return End();
        enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
        descriptor.emplace(IoService::Shared().Context(), host->socket);
        WaitReadable();
        Tick();
    }

    void WaitReadable() {
        auto self = shared_from_this();
        descriptor->async_wait(asio::posix::stream_descriptor::wait_read, [self](boost::system::error_code ec) {
            if (ec || self->ended) return;
            self->Service();
            self->WaitReadable();
        });
    }

    void Tick() {
        auto self = shared_from_this();
        timer.expires_after(ServiceInterval);
        timer.async_wait([self](boost::system::error_code ec) {
            if (ec || self->ended) return;
            self->Service();
            self->Tick();
        });
    }

    void Service() {
        ENetEvent event;
        while (!ended && host && enet_host_service(host, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                auto* packet = enet_packet_create(ticket.data(), ticket.size(), ENET_PACKET_FLAG_RELIABLE);
                enet_peer_send(peer, 0, packet);
                enet_host_flush(host);
                connected = true;
                Post(events.connected);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                std::vector<std::uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                if (events.packet)
                    Post([handler = events.packet, bytes = std::move(bytes)]() mutable { handler(std::move(bytes)); });
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                peer = nullptr;
                End();
                break;
            default:
                break;
            }
        }
    }

    void End() {
        if (ended) return;
        ended = true;
        timer.cancel();
        if (descriptor) descriptor->cancel();
        Post(events.disconnected);
    }

    void Send(const std::vector<std::uint8_t>& bytes, bool reliable) {
        if (!connected || ended || !peer) return;
        auto* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer, reliable ? 0 : 1, packet);
        enet_host_flush(host);
    }
};

RelayClient::RelayClient(Executor executor, Events events)
    : impl_(std::make_shared<Impl>(std::move(executor), std::move(events))) {}

RelayClient::~RelayClient() {
    impl_->alive = false;
    asio::post(IoService::Shared().Context(), [impl = impl_] {
        if (impl->peer && !impl->ended) {
            enet_peer_disconnect_now(impl->peer, 0);
            impl->peer = nullptr;
        }
        impl->End();
    });
}

void RelayClient::Connect(std::string host, std::uint16_t port, std::string ticket, std::uint32_t timeoutMs) {
    asio::post(IoService::Shared().Context(),
               [impl = impl_, host = std::move(host), port, ticket = std::move(ticket), timeoutMs] {
                   impl->ticket = ticket;
                   impl->Start(host, port, timeoutMs);
               });
}

void RelayClient::Send(std::vector<std::uint8_t> bytes, bool reliable) {
    asio::post(IoService::Shared().Context(),
               [impl = impl_, bytes = std::move(bytes), reliable] { impl->Send(bytes, reliable); });
}

} // namespace online
