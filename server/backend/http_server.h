#pragma once

#include "server/backend/api.h"
#include "server/backend/live_hub.h"

#include <boost/asio/io_context.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class LogicQueue;

/// What the server does with one open WebSocket's frames.
class SocketHandler {
public:
    virtual ~SocketHandler() = default;
    virtual void OnMessage(std::string_view text) = 0;
    virtual void OnClose() = 0;
};

/// A socket being opened, as its handler sees it.
struct SocketRequest {
    /// The path without the query, for example "/v1/socket", and the query's text.
    std::string path;
    std::string query;
    /// Whether the socket's `prepareSocket` checked its token's signature, and the token's claims when it was
    /// valid.
    bool tokenChecked = false;
    std::optional<SessionClaims> signedClaims = {};
};

/// HTTP/1.1 with keep-alive and WebSocket upgrade, over TCP or TLS, on one io_context that any number of
/// threads may run: each connection reads, parses, encrypts and writes on a strand of its own, and hands its
/// requests and frames to the handlers on the logic queue (when given), whose answers come back to it. Bodies
/// and frames are bounded, half-sent requests time out, and each socket's outgoing queue is bounded: a reader
/// too slow to drain it is disconnected rather than allowed to grow the server's memory. Under overload a
/// request is refused at once with 503 and a Retry-After rather than answered after its client gave up. Near the
/// process's limit of open files its answers close their connection, and a new connection closes the kept-alive
/// one that waited longest, so that live sockets always find a file.
class HttpServer {
public:
    static constexpr std::size_t MaxQueuedFrames = 512;
    static constexpr std::size_t MaxQueuedBytes = 4 * 1024 * 1024;

    struct Handlers {
        std::function<HttpResponse(const HttpRequest&)> http;
        /// When given, runs on the connection's own strand before a request goes to `http`: the request's work
        /// that needs no shared state, kept off the logic strand.
        std::function<void(HttpRequest&)> prepare;
        /// When given, runs on the socket's own strand before `openSocket`: the opening's work that needs no
        /// shared state, kept off the logic strand.
        std::function<void(SocketRequest&)> prepareSocket;
        /// Opens a socket; none refuses it (401).
        std::function<std::shared_ptr<SocketHandler>(const SocketRequest& request,
                                                     std::shared_ptr<LiveConnection> connection)>
            openSocket;
    };

    struct Tls {
        std::filesystem::path certificate;
        std::filesystem::path privateKey;
    };

    /// Seconds that a refused client is told to wait.
    static constexpr int BusyRetrySeconds = 2;

    /// The handlers run on `logic`'s strand, or on each connection's own when none is given.
    HttpServer(boost::asio::io_context& io, const std::string& address, std::uint16_t port, std::optional<Tls> tls,
               Handlers handlers, LogicQueue* logic = nullptr);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    /// The port actually bound (useful with port 0).
    [[nodiscard]] std::uint16_t Port() const;
    /// Stops accepting and closes every open connection.
    void Stop();
    /// Connections open now (plain HTTP and sockets).
    [[nodiscard]] std::size_t OpenCount() const;

    /// The shared state of the listener and its sessions.
    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

} // namespace server
