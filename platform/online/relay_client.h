#pragma once

#include "platform/online/executor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace online {

/// The match-input side of a room: an ENet peer of the server's relay, admitted by the one-time ticket that
/// the room gave this player (no session token travels over UDP). Runs on the process's io thread; packets
/// and the end of the link are posted to the executor.
class RelayClient {
public:
    struct Events {
        std::function<void()> connected;
        std::function<void(std::vector<std::uint8_t>)> packet;
        std::function<void()> disconnected;
    };

    RelayClient(Executor executor, Events events);
    /// Drops the link; no event is posted after destruction begins.
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    /// Connects to `host`:`port` and presents `ticket`; `connected` follows, or `disconnected` within
    /// `timeoutMs`.
    void Connect(std::string host, std::uint16_t port, std::string ticket, std::uint32_t timeoutMs = 5000);
    /// Sends `bytes` on the unreliable channel, or the reliable one.
    void Send(std::vector<std::uint8_t> bytes, bool reliable);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace online
