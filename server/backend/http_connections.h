#pragma once

#include "server/backend/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

// What the listener and its HTTP and WebSocket sessions share. Each kind of session lives in its own file and is
// started through the functions below, so that the heavy stream templates of each are compiled once, apart.
namespace server {

/// A connection the listener can cut when it stops.
class Closable {
public:
    virtual ~Closable() = default;
    virtual void Shutdown() = 0;
};

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
using HttpMessage = boost::beast::http::request<boost::beast::http::string_body>;

/// How long a request may take to arrive whole (and a TLS handshake to finish).
inline constexpr auto RequestTimeout = std::chrono::seconds(30);

struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    Impl(boost::asio::io_context& ioContext, Handlers h) : io(ioContext), acceptor(ioContext), handlers(std::move(h)) {}

    boost::asio::io_context& io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::optional<boost::asio::ssl::context> ssl;
    Handlers handlers;
    std::set<std::weak_ptr<Closable>, std::owner_less<std::weak_ptr<Closable>>> open;
    bool stopped = false;
    /// The last accept failed (the process out of descriptors, mostly); the listener is waiting to try again.
    bool acceptFailing = false;

    void Accept();
};

/// Serves HTTP requests on an accepted connection (after the TLS handshake for a TLS one) until it closes or
/// upgrades to a WebSocket.
void StartHttpSession(PlainStream stream, const std::shared_ptr<HttpServer::Impl>& server);
void StartHttpSession(TlsStream stream, const std::shared_ptr<HttpServer::Impl>& server);

/// Accepts the WebSocket upgrade `request` for `path` with the query text `query`, and serves its frames.
void StartWebSocketSession(PlainStream&& stream, const HttpMessage& request, std::string path, std::string query,
                           const std::shared_ptr<HttpServer::Impl>& server);
void StartWebSocketSession(TlsStream&& stream, const HttpMessage& request, std::string path, std::string query,
                           const std::shared_ptr<HttpServer::Impl>& server);

} // namespace server
