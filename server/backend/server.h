#pragma once

#include "server/backend/settings.h"
#include "server/rooms/relay_host.h"

#include <cstdint>
#include <memory>

namespace server {

/// One whole server (one region): the backend's HTTP and WebSocket endpoints, the rooms and the input relay,
/// served by a pool of network threads around one logic strand, plus the relay's thread.
class Server {
public:
    /// `relayHost` is the input relay logic hosted over ENet; none takes the rooms' match relay.
    explicit Server(ServerOptions options, std::unique_ptr<RelayHost> relayHost = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// Binds the ports and starts serving on a thread of its own. Throws when a port or file cannot be used.
    void Start();
    /// Closes every connection and joins the threads; safe to call twice.
    void Stop();

    [[nodiscard]] std::uint16_t Port() const;
    [[nodiscard]] std::uint16_t RelayPort() const;
    /// The key that game clients present.
    [[nodiscard]] const std::string& ServerKey() const;

    /// The server's state, in its own file.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace server
