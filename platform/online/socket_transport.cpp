/*
 * Runs one WebSocket connection at a time on the shared io context and reports to the owner
 * through its executor. Connect, Send and Close only post work to that context, where Impl changes
 * its channel and queue without a lock, so its handlers must run one at a time. Connecting goes
 * from resolving the host through TCP and optional TLS to the WebSocket upgrade; then a read loop
 * and a write queue run until an error or a close ends them in Broken. Pending callbacks hold a
 * shared pointer to Impl, which can therefore outlive its owner.
 */
#include "platform/online/socket_transport.h"

#include "platform/online/io_service.h"
#include "platform/online/tls_context.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <utility>

namespace online {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Limits a whole message, not a single frame: 4 * 1024 * 1024 is 4,194,304 bytes, and a longer
// message fails the read, which ends the connection.
constexpr std::size_t MaxFrameBytes = 4 * 1024 * 1024;

// Hides whether the stream is plain or TLS. The channel has to stay alive until done has run,
// because the handlers hold a bare this pointer.
class Channel {
public:
    virtual ~Channel() = default;
    virtual void Open(const std::string& target, std::function<void(beast::error_code)> done) = 0;
    virtual void Read(std::function<void(beast::error_code, std::string)> done) = 0;
    virtual void Write(const std::string& text, std::function<void(beast::error_code)> done) = 0;
    virtual void Shutdown() = 0;
};

template <class Stream>
class StreamChannel final : public Channel {
public:
    StreamChannel(Stream stream, const Endpoint& endpoint) : ws_(std::move(stream)), endpoint_(endpoint) {}

    void Open(const std::string& target, std::function<void(beast::error_code)> done) override {
        resolver_.emplace(IoService::Shared().Context());
        auto& lowest = beast::get_lowest_layer(ws_);
        // Set once and not renewed, so the steps up to the upgrade draw on the same time: with 10
        // seconds, 3 spent connecting leave 7 for the handshakes.
        lowest.expires_after(endpoint_.timeout);
        resolver_->async_resolve(
            endpoint_.host, std::to_string(endpoint_.port),
            [this, target, done](beast::error_code ec, const tcp::resolver::results_type& results) {
                if (ec) return done(ec);
                beast::get_lowest_layer(ws_).async_connect(results,
                                                           [this, target, done](beast::error_code e, const auto&) {
                                                               if (e) return done(e);
                                                               Upgrade(target, done);
                                                           });
            });
    }

    void Read(std::function<void(beast::error_code, std::string)> done) override {
        ws_.async_read(buffer_, [this, done](beast::error_code ec, std::size_t) {
            if (ec) return done(ec, {});
            auto text = beast::buffers_to_string(buffer_.data());
            // Emptied before done runs, because done starts the next read into the same buffer.
            buffer_.consume(buffer_.size());
            done({}, std::move(text));
        });
    }

    void Write(const std::string& text, std::function<void(beast::error_code)> done) override {
        ws_.text(true);
        ws_.async_write(asio::buffer(text), [done](beast::error_code ec, std::size_t) { done(ec); });
    }

    // Cuts the TCP connection without sending a WebSocket close frame. The cancel makes pending
    // operations finish with an error, so their handlers run and let go of what they hold.
    void Shutdown() override {
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(ws_).cancel();
    }

private:
    void Upgrade(const std::string& target, const std::function<void(beast::error_code)>& done) {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Handshake(target, done);
        } else {
            auto& ssl = ws_.next_layer();
            if (!SSL_set_tlsext_host_name(ssl.native_handle(), endpoint_.host.c_str()))
                return done(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()));
            // The context checks only the certificate chain; this ties the certificate to the
            // host, and has to be set before the handshake starts.
            ssl.set_verify_callback(asio::ssl::host_name_verification(endpoint_.host));
            ssl.async_handshake(asio::ssl::stream_base::client, [this, target, done](beast::error_code ec) {
                if (ec) return done(ec);
                Handshake(target, done);
            });
        }
    }

    void Handshake(const std::string& target, const std::function<void(beast::error_code)>& done) {
        ws_.read_message_max(MaxFrameBytes);
        ws_.async_handshake(endpoint_.host, target, [this, done](beast::error_code ec) {
            if (ec) return done(ec);
            // Ends the connect deadline, which would otherwise cut the open connection; the
            // WebSocket's own timers take over from here.
            beast::get_lowest_layer(ws_).expires_never();
            auto timeouts = websocket::stream_base::timeout::suggested(beast::role_type::client);
            // A quiet but healthy peer answers the pings and is kept; one that stays silent for 20
            // seconds is dropped.
            timeouts.idle_timeout = std::chrono::seconds(20);
            timeouts.keep_alive_pings = true;
            ws_.set_option(timeouts);
            done({});
        });
    }

    websocket::stream<Stream> ws_;
    const Endpoint& endpoint_;
    std::optional<tcp::resolver> resolver_;
    beast::flat_buffer buffer_;
};

} // namespace

struct SocketTransport::Impl : std::enable_shared_from_this<SocketTransport::Impl> {
    Impl(Endpoint e, kit::Executor x, Events v) : endpoint(std::move(e)), executor(std::move(x)), events(std::move(v)) {
        if (endpoint.tls) tls = MakeClientTlsContext(endpoint);
    }

    Endpoint endpoint;
    kit::Executor executor;
    Events events;
    std::shared_ptr<asio::ssl::context> tls;
    std::unique_ptr<Channel> channel;
    /// Channels of earlier connections, kept until their pending operations have ended.
    std::vector<std::unique_ptr<Channel>> retired;
    std::deque<std::string> queue;
    std::atomic<bool> open{false};
    /// Cleared when the owner is destroyed: no event is posted after that.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);
    // Makes Broken act once per connection, since a failed read and a failed write can both report
    // the same break.
    bool closed = false;

    // Checks alive twice: now, and again on the executor, as the owner may be destroyed while the
    // event waits there.
    void PostEvent(std::function<void()> event) {
        if (!*alive) return;
        executor([alive = alive, event = std::move(event)] {
            if (*alive) event();
        });
    }

    void Connect(const std::string& target, const std::function<void(std::string)>& done) {
        auto& io = IoService::Shared().Context();
        if (channel) {
            channel->Shutdown();
            retired.push_back(std::move(channel));
        }
        if (tls) {
            channel = std::make_unique<StreamChannel<beast::ssl_stream<beast::tcp_stream>>>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(io), *tls), endpoint);
        } else {
            channel = std::make_unique<StreamChannel<beast::tcp_stream>>(beast::tcp_stream(io), endpoint);
        }
        closed = false;
        auto self = shared_from_this();
        channel->Open(target, [self, done](beast::error_code ec) {
            if (ec) {
                // A failed connect is told through done only; the closed event is for sockets that
                // had opened.
                return self->PostEvent([done, text = ec.message()] { done(text); });
            }
            self->open = true;
            // Posted before the first read starts, so done is handed to the executor ahead of any
            // message.
            self->PostEvent([done] { done({}); });
            self->ReadLoop();
        });
    }

    // Each finished read starts the next, so a connection has one read pending at a time and posts
    // its messages in order of arrival.
    void ReadLoop() {
        auto self = shared_from_this();
        channel->Read([self](beast::error_code ec, std::string text) {
            if (ec) return self->Broken(ec.message());
            if (self->events.message) {
                auto handler = self->events.message;
                self->PostEvent([handler, text = std::move(text)]() mutable { handler(std::move(text)); });
            }
            self->ReadLoop();
        });
    }

    void Send(std::string text) {
        if (!open) return;
        queue.push_back(std::move(text));
        // The frame being written stays at the front, so a size of 1 means this frame has nothing
        // ahead of it. A second frame makes it 2 and waits until WriteLoop has popped the first.
        if (queue.size() == 1) WriteLoop();
    }

    void WriteLoop() {
        auto self = shared_from_this();
        channel->Write(queue.front(), [self](beast::error_code ec) {
            if (ec) return self->Broken(ec.message());
            if (!self->queue.empty()) self->queue.pop_front();
            if (!self->queue.empty() && self->open) self->WriteLoop();
        });
    }

    void Broken(const std::string& reason) {
        if (closed) return;
        closed = true;
        open = false;
        queue.clear();
        if (channel) channel->Shutdown();
        if (events.closed) {
            auto handler = events.closed;
            PostEvent([handler, reason] { handler(reason); });
        }
    }
};

SocketTransport::SocketTransport(Endpoint endpoint, kit::Executor executor, Events events)
    : impl_(std::make_shared<Impl>(std::move(endpoint), std::move(executor), std::move(events))) {}

// Clears alive first, so that the closed event raised by Close is dropped.
SocketTransport::~SocketTransport() {
    *impl_->alive = false;
    Close();
}

void SocketTransport::Connect(std::string target, std::function<void(std::string)> done) {
    asio::post(IoService::Shared().Context(),
               [impl = impl_, target = std::move(target), done = std::move(done)] { impl->Connect(target, done); });
}

void SocketTransport::Send(std::string text) {
    asio::post(IoService::Shared().Context(),
               [impl = impl_, text = std::move(text)]() mutable { impl->Send(std::move(text)); });
}

// Goes through Broken, so the owner gets the closed event for its own close too, with the reason
// "closed".
void SocketTransport::Close() {
    asio::post(IoService::Shared().Context(), [impl = impl_] {
        if (impl->channel && impl->open) impl->Broken("closed");
    });
}

bool SocketTransport::IsOpen() const {
    return impl_->open;
}

} // namespace online
