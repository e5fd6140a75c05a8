#pragma once

#include "server/backend/http_connections.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/spdlog.h>

#include <deque>
#include <optional>

// One open WebSocket over either transport. The template is instantiated once per transport, each in its own
// file, because each instantiation is one of the longest compiles of the server.
namespace server {

namespace websocket_session {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

inline constexpr std::size_t MaxFrameBytes = 64 * 1024;

template <class Stream>
class WebSocketSession final : public Closable,
                               public LiveConnection,
                               public std::enable_shared_from_this<WebSocketSession<Stream>> {
public:
    WebSocketSession(Stream&& stream, std::shared_ptr<HttpServer::Impl> server)
        : ws_(std::move(stream)), server_(std::move(server)) {
        beast::error_code ignored;
        remoteAddress_ = beast::get_lowest_layer(ws_).socket().remote_endpoint(ignored).address().to_string();
    }

    std::string RemoteAddress() const override { return remoteAddress_; }

    void Register() { registration_.emplace(server_, this->weak_from_this()); }

    void Start(const HttpMessage& request, std::string path, std::string query) {
        beast::get_lowest_layer(ws_).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = std::chrono::seconds(60);
        timeouts.keep_alive_pings = true;
        ws_.set_option(timeouts);
        ws_.read_message_max(MaxFrameBytes);
        auto self = this->shared_from_this();
        auto opening = std::make_shared<SocketRequest>();
        opening->path = std::move(path);
        opening->query = std::move(query);
        if (server_->handlers.prepareSocket) server_->handlers.prepareSocket(*opening);
        // The handler opens on the logic strand before the upgrade is answered: a client that has heard the answer
        // may at once ask another connection for something meant for this socket, and that must find it open.
        // Frames the handler sends meanwhile wait in the queue. The socket's own state stays on its strand.
        self->server_->RunLogic([self, request = std::make_shared<HttpMessage>(request), opening] {
            try {
                self->handler_ = self->server_->handlers.openSocket(*opening, self);
            } catch (const std::exception& error) {
                spdlog::error("Opening a socket failed: {}", error.what());
            }
            const bool opened = self->handler_ != nullptr;
            if (opened && self->closed_) return self->CloseHandler();
            asio::post(self->ws_.get_executor(), [self, request, opened] {
                if (self->closing_) return;
                self->ws_.async_accept(*request, [self, opened](beast::error_code ec) {
                    if (ec) return self->Finish();
                    if (!opened) {
                        self->ws_.async_close(
                            websocket::close_reason(websocket::close_code::policy_error, "unauthorized"),
                            [self](beast::error_code) {});
                        return;
                    }
                    self->accepted_ = true;
                    if (!self->queue_.empty() && !self->closing_) self->Write();
                    self->Read();
                });
            });
        });
    }

    /// From the logic strand (or any thread): the frame is queued on the socket's strand once the round that
    /// produced it is stored.
    void Send(std::string text) override {
        auto self = this->shared_from_this();
        server_->AfterCommit([self, text = std::move(text)](bool) mutable {
            asio::post(self->ws_.get_executor(),
                       [self, text = std::move(text)]() mutable { self->Queue(std::move(text)); });
        });
    }

    void Close() override {
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->Cut(); });
    }

    void Shutdown(std::function<void()> done) override {
        asio::dispatch(ws_.get_executor(), [self = this->shared_from_this(), done = std::move(done)] {
            // The listener stops and no fan-out is under way: the handler's close goes to the logic now, so that
            // it runs before the server's last round.
            self->Cut();
            self->Finish();
            done();
        });
    }

private:
    void Queue(std::string text) {
        if (closing_) return;
        queuedBytes_ += text.size();
        queue_.push_back(std::move(text));
        if (queue_.size() > HttpServer::MaxQueuedFrames || queuedBytes_ > HttpServer::MaxQueuedBytes) {
            spdlog::warn("Closing a socket whose reader fell behind");
            Cut();
            return;
        }
        if (accepted_ && queue_.size() == 1) Write();
    }

    /// Ends the connection at once, but lets its handler hear of it only once what runs now is done: a send that
    /// overflows the queue, or a close, comes from a loop over a set of receivers (a channel's members, a
    /// room's, the followers of a status), which the handler's close changes.
    void Cut() {
        if (closing_) return;
        closing_ = true;
        beast::get_lowest_layer(ws_).cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        asio::post(ws_.get_executor(), [self = this->shared_from_this()] { self->Finish(); });
    }

    void Read() {
        auto self = this->shared_from_this();
        ws_.async_read(buffer_, [self](beast::error_code ec, std::size_t) {
            if (ec) return self->Finish();
            if (!self->ws_.got_text()) return self->Cut();
            auto text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            self->server_->RunLogic([self, text = std::move(text)] {
                if (self->closed_ || !self->handler_) return;
                try {
                    self->handler_->OnMessage(text);
                } catch (const std::exception& error) {
                    spdlog::error("A socket message failed: {}", error.what());
                }
            });
            if (!self->closing_) self->Read();
        });
    }

    /// On the logic strand: the handler hears of the close once, after every message that came before it.
    void CloseHandler() {
        if (auto handler = std::move(handler_)) handler->OnClose();
    }

    void Write() {
        auto self = this->shared_from_this();
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
            if (ec) return self->Cut();
            if (self->queue_.empty()) return;
            self->queuedBytes_ -= self->queue_.front().size();
            self->queue_.pop_front();
            if (!self->queue_.empty() && !self->closing_) self->Write();
        });
    }

    void Finish() {
        if (finished_) return;
        finished_ = true;
        closing_ = true;
        server_->RunLogic([self = this->shared_from_this()] {
            self->closed_ = true;
            self->CloseHandler();
        });
    }

    websocket::stream<Stream> ws_;
    std::shared_ptr<HttpServer::Impl> server_;
    std::optional<Registration> registration_;
    /// Touched on the logic strand only.
    std::shared_ptr<SocketHandler> handler_;
    bool closed_ = false;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::size_t queuedBytes_ = 0;
    std::string remoteAddress_;
    /// The upgrade is answered: frames may be written.
    bool accepted_ = false;
    bool closing_ = false;
    bool finished_ = false;
};

template <class Stream>
void Open(Stream stream, const HttpMessage& request, std::string path, std::string query,
          const std::shared_ptr<HttpServer::Impl>& server) {
    auto session = std::make_shared<WebSocketSession<Stream>>(std::move(stream), server);
    session->Register();
    session->Start(request, std::move(path), std::move(query));
}

} // namespace websocket_session

} // namespace server
