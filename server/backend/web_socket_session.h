#pragma once

#include "server/backend/http_connections.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/spdlog.h>

#include <deque>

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

    void Start(const HttpMessage& request, std::string path, std::string query) {
        beast::get_lowest_layer(ws_).expires_never();
        auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::server);
        timeouts.idle_timeout = std::chrono::seconds(60);
        timeouts.keep_alive_pings = true;
        ws_.set_option(timeouts);
        ws_.read_message_max(MaxFrameBytes);
        auto self = this->shared_from_this();
        ws_.async_accept(request, [self, path = std::move(path), query = std::move(query)](beast::error_code ec) {
            if (ec) return;
            try {
                self->handler_ = self->server_->handlers.openSocket(path, query, self);
            } catch (const std::exception& error) {
                spdlog::error("Opening a socket failed: {}", error.what());
            }
            if (!self->handler_) {
                self->ws_.async_close(websocket::close_reason(websocket::close_code::policy_error, "unauthorized"),
                                      [self](beast::error_code) {});
                return;
            }
            self->Read();
        });
    }

    void Send(std::string text) override {
        if (closing_) return;
        queuedBytes_ += text.size();
        queue_.push_back(std::move(text));
        if (queue_.size() > HttpServer::MaxQueuedFrames || queuedBytes_ > HttpServer::MaxQueuedBytes) {
            spdlog::warn("Closing a socket whose reader fell behind");
            Cut();
            return;
        }
        if (queue_.size() == 1) Write();
    }

    void Close() override { Cut(); }

    void Shutdown() override {
        if (closing_) return;
        closing_ = true;
        beast::get_lowest_layer(ws_).cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        Finish();
    }

private:
    /// Ends the connection at once, but lets its handler hear of it only once the caller is done: `Send` and
    /// `Close` come from loops over sets of receivers (a channel's members, a room's, the followers of a
    /// status), which the handler's close changes.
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
            if (!self->ws_.got_text()) return self->Shutdown();
            const auto text = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            try {
                if (self->handler_) self->handler_->OnMessage(text);
            } catch (const std::exception& error) {
                spdlog::error("A socket message failed: {}", error.what());
            }
            if (!self->closing_) self->Read();
        });
    }

    void Write() {
        auto self = this->shared_from_this();
        ws_.text(true);
        ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, std::size_t) {
            if (ec) return self->Shutdown();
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
        if (handler_) {
            auto handler = std::move(handler_);
            handler->OnClose();
        }
    }

    websocket::stream<Stream> ws_;
    std::shared_ptr<HttpServer::Impl> server_;
    std::shared_ptr<SocketHandler> handler_;
    beast::flat_buffer buffer_;
    std::deque<std::string> queue_;
    std::size_t queuedBytes_ = 0;
    std::string remoteAddress_;
    bool closing_ = false;
    bool finished_ = false;
};

template <class Stream>
void Open(Stream stream, const HttpMessage& request, std::string path, std::string query,
          const std::shared_ptr<HttpServer::Impl>& server) {
    auto session = std::make_shared<WebSocketSession<Stream>>(std::move(stream), server);
    server->open.insert(session);
    session->Start(request, std::move(path), std::move(query));
}

} // namespace websocket_session

} // namespace server
