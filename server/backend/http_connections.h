#pragma once

#include "server/backend/http_server.h"
#include "server/backend/logic_queue.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// What the listener and its HTTP and WebSocket sessions share. Each kind of session lives in its own file and is
// started through the functions below, so that the heavy stream templates of each are compiled once, apart.
namespace server {

/// A connection the listener can cut when it stops.
class Closable {
public:
    virtual ~Closable() = default;
    /// Cuts the connection on its own strand, then calls `done`; callable from any thread.
    virtual void Shutdown(std::function<void()> done) = 0;
};

using PlainStream = boost::beast::tcp_stream;
using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;
using HttpMessage = boost::beast::http::request<boost::beast::http::string_body>;

/// How long a request may take to arrive whole (and a TLS handshake to finish).
inline constexpr auto RequestTimeout = std::chrono::seconds(30);
/// How long a kept-alive connection may stay idle between requests. Ten thousand players hold a socket each
/// and come back for a request now and then: an idle connection gives its file back soon, and the client opens
/// a new one when it needs it.
inline constexpr auto KeepAliveIdle = std::chrono::seconds(5);

/// The connections open now, for the listener to cut when it stops, and those of them kept alive between two
/// requests, oldest first, for the listener to close when it runs short of files. Each connection adds itself
/// once and removes itself when it goes, so that neither an accept nor a message costs anything in the number
/// open.
class OpenConnections {
public:
    /// A kept-alive connection now waits for its next request; gives the key that `Busy` takes.
    std::uint64_t Idle(std::weak_ptr<Closable> connection) { return Insert(idle_, std::move(connection)); }
    /// The connection of `key` no longer waits (its request came, or it closed).
    void Busy(std::uint64_t key) { Erase(idle_, key); }
    /// The kept-alive connection that has waited longest, taken off the idle ones; none when none waits.
    std::shared_ptr<Closable> TakeOldestIdle() {
        std::scoped_lock lock(mutex_);
        while (!idle_.empty()) {
            auto connection = idle_.begin()->second.lock();
            idle_.erase(idle_.begin());
            if (connection) return connection;
        }
        return nullptr;
    }

    std::uint64_t Add(std::weak_ptr<Closable> connection) { return Insert(open_, std::move(connection)); }
    void Remove(std::uint64_t id) { Erase(open_, id); }
    std::vector<std::shared_ptr<Closable>> TakeAll() {
        std::scoped_lock lock(mutex_);
        std::vector<std::shared_ptr<Closable>> all;
        for (auto& [id, weak] : open_)
            if (auto connection = weak.lock()) all.push_back(std::move(connection));
        open_.clear();
        idle_.clear();
        return all;
    }
    [[nodiscard]] std::size_t Count() const {
        std::scoped_lock lock(mutex_);
        return open_.size();
    }

private:
    /// Keys come from one counter for both lists: they only need to be unique and, for the idle ones, to rise
    /// with the time a connection started to wait.
    template <typename Map>
    std::uint64_t Insert(Map& map, std::weak_ptr<Closable> connection) {
        std::scoped_lock lock(mutex_);
        map.emplace(++next_, std::move(connection));
        return next_;
    }
    template <typename Map>
    void Erase(Map& map, std::uint64_t key) {
        std::scoped_lock lock(mutex_);
        map.erase(key);
    }

    mutable std::mutex mutex_;
    std::uint64_t next_ = 0;
    std::unordered_map<std::uint64_t, std::weak_ptr<Closable>> open_;
    std::map<std::uint64_t, std::weak_ptr<Closable>> idle_;
};

/// How many connections may be open before the listener makes room: the process's limit of open files less a
/// share kept for the database, the logs, the relay and the connections that arrive meanwhile.
std::size_t ConnectionRoom();

struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    Impl(boost::asio::io_context& ioContext, Handlers h, LogicQueue* logicQueue)
        : io(ioContext), acceptor(boost::asio::make_strand(ioContext)), handlers(std::move(h)), logic(logicQueue) {}

    boost::asio::io_context& io;
    boost::asio::ip::tcp::acceptor acceptor;
    std::optional<boost::asio::ssl::context> ssl;
    Handlers handlers;
    /// Where the handlers run; none runs them on the connection's own strand.
    LogicQueue* logic;
    OpenConnections open;
    std::atomic<bool> stopped = false;
    /// At this many open connections each new one closes the kept-alive connection that waited longest, so that
    /// live sockets always find a file.
    std::size_t room = ConnectionRoom();
    /// At this many, a little below `room`, answers close their connection: the kept-alive ones go before any
    /// has to be cut.
    std::size_t keepAliveRoom = room - room / 8;
    /// The last accept failed (the process out of descriptors, mostly) and the listener waits to try again;
    /// touched on the acceptor's strand only.
    bool acceptFailing = false;

    void Accept();
    /// Whether the connections open have reached `keepAliveRoom`, and so no answer keeps its connection.
    [[nodiscard]] bool Crowded() const { return open.Count() >= keepAliveRoom; }
    /// Closes the kept-alive connection that waited longest, if any; true when there was one.
    bool CloseOldestIdle() {
        auto idle = open.TakeOldestIdle();
        if (idle) idle->Shutdown([] {});
        return idle != nullptr;
    }
    /// Runs `work` where the handlers run.
    void RunLogic(std::function<void()> work) {
        if (logic)
            logic->Post(std::move(work));
        else
            work();
    }
    /// From handler work: runs `send` once what that work wrote is stored.
    void AfterCommit(std::function<void(bool committed)> send) {
        if (logic)
            logic->AfterCommit(std::move(send));
        else
            send(true);
    }
};

/// A connection's entry in the listener's open set, removed with the connection.
class Registration {
public:
    Registration() = default;
    Registration(std::shared_ptr<HttpServer::Impl> server, std::weak_ptr<Closable> connection)
        : server_(std::move(server)), id_(server_->open.Add(std::move(connection))) {}
    ~Registration() {
        if (server_) server_->open.Remove(id_);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    /// Tells the connection apart from every other of the listener's run.
    [[nodiscard]] std::uint64_t Id() const { return id_; }

private:
    std::shared_ptr<HttpServer::Impl> server_;
    std::uint64_t id_ = 0;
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
