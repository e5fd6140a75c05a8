#pragma once

#include "platform/kit/executor.h"
#include "platform/kit/relay/datagram_link.h"
#include "platform/kit/relay/relay_keep_alive.h"
#include "platform/online/match_setup.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace online {

/// The match-input side of a room: an ENet peer of the server's relay, admitted by the one-time ticket that the
/// room gave this player (no session token travels over UDP), and the link under the kit's relay client, which
/// runs a multiplayer session over it:
///
///     online::RelayClient link(executor, events);
///     link.Connect(host, room.relayPort, room.relayTicket);
///     kit::RelayClient relay(link, online::RelayClient::Relay);
///
/// The link runs on the process's io thread: `Send` and `Receive` return at once on any thread, arrivals wait
/// in a bounded queue, ENet's pings keep the link alive and a link that does not come up or falls silent ends
/// within the time-out. Events are posted to the executor; none is posted once destruction has begun, and one
/// posted before does nothing once it runs, so the owner is destroyed on the executor's thread.
class RelayClient final : public kit::DatagramLink {
public:
    /// The relay, as the kit's relay client names its far end.
    static constexpr kit::PeerId Relay = 0;
    /// Most datagrams waiting for `Receive`; the oldest go first when the owner falls behind.
    static constexpr std::size_t MaxQueuedDatagrams = 1024;

    struct Events {
        std::function<void()> connected;
        /// Datagrams arrived while none were waiting: a cue to call `Receive` for an owner that does not poll
        /// every frame anyway.
        std::function<void()> received;
        std::function<void()> disconnected;
    };

    RelayClient(kit::Executor executor, Events events);
    /// Drops the link; no event is posted after destruction begins.
    ~RelayClient() override;
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    /// Connects to `host`:`port` and presents `ticket`; `connected` follows, or `disconnected` within
    /// `timeoutMs`. Once up, the link waits 75 s for an unanswered relay. The relay keeps the slot of a silent
    /// peer for 60 s and then drops it, saying why in its close. The link's own time-out is the looser one, so that
    /// after a stall of the relay, of this whole process or of the path it is the relay that decides and tells: the
    /// transport judges its time-outs before it reads the answers that are already waiting.
    void Connect(std::string host, std::uint16_t port, std::string ticket, std::uint32_t timeoutMs = 15000);
    /// For the room's master: hands the relay the match set-up, reliably, as soon as the link is up. The relay
    /// keeps the first that it gets for the room.
    void SendMatchSetup(const MatchSetup& setup);

    /// Keeps this peer's place at the relay whenever the owner is too busy to send (a match scene loading, a long
    /// frame): the io thread sends `datagram` once the owner has been silent for a while, and gives up once the
    /// owner has been silent for longer than `timing` allows. `datagram` is the kit relay client's
    /// `KeepAliveDatagram`; a later call replaces the earlier one.
    void KeepAliveWhileBusy(std::vector<std::uint8_t> datagram, kit::RelayKeepAlive::Timing timing = {});

    /// Sends a datagram to the relay (`peer` is `Relay`) on the unreliable channel; dropped while the link is not
    /// up.
    void Send(kit::PeerId peer, std::span<const std::uint8_t> bytes) override;
    /// The oldest datagram from the relay that has not been taken.
    [[nodiscard]] std::optional<kit::Datagram> Receive() override;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace online
