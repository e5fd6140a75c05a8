/*
 * Runs one ENet peer on the shared io thread. Owner calls are posted there as closures that hold
 * Impl, so ENet's sends and receives stay on one thread and Impl outlives its owner while work is
 * pending. Two loops, one waiting for the socket to become readable and one on a 5 ms timer, drive
 * Service, which turns ENet's events into state changes, queued datagrams and posted events.
 * Receive instead reads the queue directly, under a mutex.
 */
#include "platform/online/relay_client.h"

#include "platform/online/io_service.h"

#include <boost/asio.hpp>
#include <enet/enet.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

namespace online {

namespace asio = boost::asio;

namespace {

// ENet's global start-up must run once per process, however many links there are.
std::once_flag enetStarted;

/// How often ENet's own timers (resends, pings, time-outs) run while no packet arrives.
constexpr auto ServiceInterval = std::chrono::milliseconds(5);
/// How long the link, once up, may go unanswered: longer than the relay keeps the slot of a silent peer (60 s), so
/// that a player whose whole process stood still for most of that (a phone during a call) finds its link and its
/// place as it left them, and it is the relay that says when the place is gone.
constexpr enet_uint32 MatchLinkTimeoutMs = 75000;

std::int64_t NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

struct RelayClient::Impl : std::enable_shared_from_this<RelayClient::Impl> {
    Impl(kit::Executor x, Events e)
        : executor(std::move(x)), events(std::move(e)), timer(IoService::Shared().Context()) {}

    ~Impl() {
        // The descriptor only borrows ENet's socket. Without the release, its destructor would
        // close the socket and enet_host_destroy would close it a second time.
        if (descriptor) descriptor->release();
        if (host) enet_host_destroy(host);
    }

    kit::Executor executor;
    Events events;
    /// Cleared by the owner's destructor, on the executor's thread: an event posted before then but run after
    /// finds it cleared and does nothing.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    // Between construction and destruction, the members from here to keepAlive are touched only by
    // handlers on the io thread, so they need no lock.
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    std::optional<asio::posix::stream_descriptor> descriptor;
    asio::steady_timer timer;
    std::string ticket;
    std::optional<std::vector<std::uint8_t>> setup;
    bool connected = false;
    bool ended = false;
    std::optional<kit::RelayKeepAlive> keepAlive;

    /// Arrivals, shared with the owner's thread.
    std::mutex mutex;
    std::deque<std::vector<std::uint8_t>> arrived;
    // True from the posting of a received event until Take finds the queue empty.
    bool cued = false;

    void Post(std::function<void()> event) {
        if (!*alive || !event) return;
        // The flag is tested again when the event runs, as the owner may have been destroyed since
        // it was posted. The closure holds the flag itself, not Impl.
        executor([alive = alive, event = std::move(event)] {
            if (*alive) event();
        });
    }

    void Start(const std::string& address, std::uint16_t port, std::uint32_t timeoutMs) {
        std::call_once(enetStarted, [] { enet_initialize(); });
        host = enet_host_create(nullptr, 1, RelayChannelCount, 0, 0);
        ENetAddress target{};
        if (!host || enet_address_set_host(&target, address.c_str()) != 0) return End();
        target.port = port;
        // This only queues the connection request; a later Service call sends it.
        peer = enet_host_connect(host, &target, RelayChannelCount, 0);
        if (!peer) return End();
        // With minimum and maximum equal, a silent link ends after that time whatever its
        // round-trip time; the 0 keeps ENet's default resend limit.
        enet_peer_timeout(peer, 0, timeoutMs, timeoutMs);
        descriptor.emplace(IoService::Shared().Context(), host->socket);
        WaitReadable();
        Tick();
    }

    void WaitReadable() {
        if (!descriptor) return;
        // The handler owns a reference, so Impl stays alive while the wait is pending.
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
            self->KeepAlive();
            self->Tick();
        });
    }

    void Service() {
        ENetEvent event;
        // A zero time-out makes this a poll: it handles what is waiting and returns without
        // blocking the other connections on the thread. The condition looks at ended again because
        // a disconnect event sets it inside the loop.
        while (!ended && host && enet_host_service(host, &event, 0) > 0) {
            switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // Inputs are small and a late one is useless: never slow this peer's unreliable traffic down.
                enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 2, 0);
                enet_peer_timeout(peer, 0, MatchLinkTimeoutMs, MatchLinkTimeoutMs);
                // The ticket has to be the first message. Transmit drops datagrams until connected
                // is set, and a set-up that came early follows on the same reliable channel, which
                // keeps the order.
                SendReliable({ticket.begin(), ticket.end()});
                connected = true;
                if (auto pending = std::exchange(setup, std::nullopt)) SendReliable(*pending);
                Post(events.connected);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (event.channelID == RelayDatagramChannel)
                    Queue({event.packet->data, event.packet->data + event.packet->dataLength});
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // ENet has already reset the peer when it reports this, so the pointer is cleared
                // before anything can send through it. A connection attempt that times out ends
                // here too.
                peer = nullptr;
                End();
                break;
            default:
                break;
            }
        }
    }

    // Posts one cue for a whole burst: if three datagrams arrive while nothing is waiting, the
    // first sets cued and posts, the other two only join the queue.
    void Queue(std::vector<std::uint8_t> bytes) {
        bool cue = false;
        {
            std::lock_guard lock(mutex);
            // With 1024 waiting, the oldest makes room for the newcomer, so the newest input
            // survives.
            if (arrived.size() >= MaxQueuedDatagrams) arrived.pop_front();
            arrived.push_back(std::move(bytes));
            cue = !std::exchange(cued, true);
        }
        if (cue) Post(events.received);
    }

    std::optional<std::vector<std::uint8_t>> Take() {
        std::lock_guard lock(mutex);
        if (arrived.empty()) {
            // Only a call that finds nothing re-arms the cue. An owner that relies on the received
            // event must therefore call Receive until it returns nothing, or no further cue comes.
            cued = false;
            return std::nullopt;
        }
        auto bytes = std::move(arrived.front());
        arrived.pop_front();
        return bytes;
    }

    void End() {
        // Reached from failed starts, disconnects and the owner's destructor; the flag lets
        // disconnected be posted once at most.
        if (ended) return;
        ended = true;
        timer.cancel();
        if (descriptor) descriptor->cancel();
        Post(events.disconnected);
    }

    void SendReliable(const std::vector<std::uint8_t>& bytes) {
        enet_peer_send(peer, RelayControlChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(host);
    }

    void SendSetup(std::vector<std::uint8_t> bytes) {
        if (ended) return;
        // Until the link is up the latest set-up waits here, replacing an earlier one, and the
        // connect event sends it.
        if (!connected) {
            setup = std::move(bytes);
            return;
        }
        if (peer) SendReliable(bytes);
    }

    void KeepAlive() {
        if (!keepAlive) return;
        const std::int64_t now = NowMicroseconds();
        if (keepAlive->Expired(now)) {
            keepAlive.reset();
            return;
        }
        // Goes through Transmit, not SendDatagram: the latter would report the owner as active,
        // and the keep-alive would prolong itself without end.
        if (const auto* bytes = keepAlive->Due(now)) Transmit(*bytes);
    }

    void SendDatagram(const std::vector<std::uint8_t>& bytes) {
        if (keepAlive) keepAlive->OwnerSent(NowMicroseconds());
        Transmit(bytes);
    }

    void Transmit(const std::vector<std::uint8_t>& bytes) {
        if (!connected || ended || !peer) return;
        enet_peer_send(peer, RelayDatagramChannel,
                       enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED));
        enet_host_flush(host);
    }
};

RelayClient::RelayClient(kit::Executor executor, Events events)
    : impl_(std::make_shared<Impl>(std::move(executor), std::move(events))) {}

RelayClient::~RelayClient() {
    *impl_->alive = false;
    // The peer must be closed on the io thread. enet_peer_disconnect_now tells the relay at once
    // but raises no local event, so End is called by hand; alive is already false, so it posts
    // nothing.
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

void RelayClient::SendMatchSetup(const MatchSetup& setup) {
    asio::post(IoService::Shared().Context(),
               [impl = impl_, bytes = EncodeMatchSetup(setup)]() mutable { impl->SendSetup(std::move(bytes)); });
}

void RelayClient::KeepAliveWhileBusy(std::vector<std::uint8_t> datagram, kit::RelayKeepAlive::Timing timing) {
    asio::post(IoService::Shared().Context(), [impl = impl_, bytes = std::move(datagram), timing]() mutable {
        impl->keepAlive.emplace(std::move(bytes), NowMicroseconds(), timing);
    });
}

void RelayClient::Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) {
    if (peer != Relay) return;
    // The bytes are copied because the caller's span may be gone by the time the io thread sends
    // them.
    asio::post(
        IoService::Shared().Context(),
        [impl = impl_, bytes = std::vector<std::uint8_t>(bytes.begin(), bytes.end())] { impl->SendDatagram(bytes); });
}

std::optional<kit::Datagram> RelayClient::Receive() {
    auto bytes = impl_->Take();
    if (!bytes) return std::nullopt;
    return kit::Datagram{Relay, std::move(*bytes)};
}

} // namespace online
