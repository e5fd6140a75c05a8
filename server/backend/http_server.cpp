#include "server/backend/http_server.h"

#include "server/backend/api_error.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <spdlog/spdlog.h>

#include <deque>
#include <set>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

constexpr auto RequestTimeout = std::chrono::seconds(30);
constexpr std::size_t MaxFrameBytes = 64 * 1024;
constexpr int MaxKernelSendBytes = 256 * 1024;

class Closable {
public:
    virtual ~Closable() = default;
    virtual void Shutdown() = 0;
};

} // namespace

struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    Impl(asio::io_context& ioContext, Handlers h) : io(ioContext), acceptor(ioContext), handlers(std::move(h)) {}

    asio::io_context& io;
    tcp::acceptor acceptor;
    std::optional<asio::ssl::context> ssl;
    Handlers handlers;
    std::set<std::weak_ptr<Closable>, std::owner_less<std::weak_ptr<Closable>>> open;
    bool stopped = false;

    void Accept();
};

namespace {

template <class Stream>
class WebSocketSession final : public Closable,
                               public LiveConnection,
                               public std::enable_shared_from_this<WebSocketSession<Stream>> {
public:
    WebSocketSession(Stream&& stream, std::shared_ptr<HttpServer::Impl> server)
        : ws_(std::move(stream)), server_(std::move(server)) {}

    void Start(const http::request<http::string_body>& request, std::string path, std::string query) {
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
            Shutdown();
            return;
        }
        if (queue_.size() == 1) Write();
    }

    void Close() override { Shutdown(); }

    void Shutdown() override {
        if (closing_) return;
        closing_ = true;
        beast::get_lowest_layer(ws_).cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        Finish();
    }

private:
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
    bool closing_ = false;
    bool finished_ = false;
};

template <class Stream>
class HttpSession final : public Closable, public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream&& stream, std::shared_ptr<HttpServer::Impl> server)
        : stream_(std::move(stream)), server_(std::move(server)) {}

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            auto self = this->shared_from_this();
            beast::get_lowest_layer(stream_).expires_after(RequestTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
                if (!ec) self->Read();
            });
        }
    }

    void Shutdown() override {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(stream_).cancel();
    }

private:
    void Read() {
        parser_.emplace();
        parser_->body_limit(MaxBodyBytes);
        parser_->header_limit(16 * 1024);
        beast::get_lowest_layer(stream_).expires_after(RequestTimeout);
        auto self = this->shared_from_this();
        http::async_read(stream_, buffer_, *parser_, [self](beast::error_code ec, std::size_t) {
            if (ec == http::error::body_limit || ec == http::error::header_limit) return self->Refuse(413);
            if (ec) return self->Close();
            self->Dispatch(self->parser_->release());
        });
    }

    void Refuse(int status) {
        auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
        response->set(http::field::content_type, "application/json");
        response->body() = "{\"error\":\"Request too large\",\"code\":413}";
        response->keep_alive(false);
        response->prepare_payload();
        auto self = this->shared_from_this();
        http::async_write(stream_, *response, [self, response](beast::error_code, std::size_t) { self->Close(); });
    }

    void Dispatch(http::request<http::string_body> request) {
        const std::string target(request.target());
        const auto question = target.find('?');
        const auto path = target.substr(0, question);
        const auto query = question == std::string::npos ? std::string() : target.substr(question + 1);
        if (websocket::is_upgrade(request)) {
            beast::get_lowest_layer(stream_).expires_never();
            auto session = std::make_shared<WebSocketSession<Stream>>(std::move(stream_), server_);
            server_->open.insert(session);
            session->Start(request, path, query);
            return;
        }
        HttpRequest plain;
        plain.method = std::string(request.method_string());
        plain.path = path;
        plain.authorization = std::string(request[http::field::authorization]);
        plain.body = std::move(request.body());
        const auto answer = server_->handlers.http(plain);
        auto response =
            std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
        response->set(http::field::content_type, answer.contentType);
        response->body() = answer.body;
        response->keep_alive(request.keep_alive());
        response->prepare_payload();
        auto self = this->shared_from_this();
        http::async_write(stream_, *response, [self, response](beast::error_code ec, std::size_t) {
            if (ec || !response->keep_alive()) return self->Close();
            self->Read();
        });
    }

    void Close() {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    Stream stream_;
    std::shared_ptr<HttpServer::Impl> server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

} // namespace

void HttpServer::Impl::Accept() {
    auto self = shared_from_this();
    acceptor.async_accept(asio::make_strand(io), [self](beast::error_code ec, tcp::socket socket) {
        if (self->stopped) return;
        if (!ec) {
            // A bounded kernel buffer too: a reader that stops reading fills it soon, and then its own queue.
            boost::system::error_code bounded;
            if (socket.set_option(asio::socket_base::send_buffer_size(MaxKernelSendBytes), bounded))
                spdlog::warn("A connection's send buffer could not be bounded: {}", bounded.message());
            for (auto it = self->open.begin(); it != self->open.end();)
                it = it->expired() ? self->open.erase(it) : std::next(it);
            if (self->ssl) {
                auto session = std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
                    beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *self->ssl), self);
                self->open.insert(session);
                session->Start();
            } else {
                auto session =
                    std::make_shared<HttpSession<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), self);
                self->open.insert(session);
                session->Start();
            }
        }
        self->Accept();
    });
}

HttpServer::HttpServer(asio::io_context& io, const std::string& address, std::uint16_t port, std::optional<Tls> tls,
                       Handlers handlers)
    : impl_(std::make_shared<Impl>(io, std::move(handlers))) {
    if (tls) {
        asio::ssl::context& ssl = impl_->ssl.emplace(asio::ssl::context::tls_server);
        ssl.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                        asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        ssl.use_certificate_chain_file(tls->certificate.string());
        ssl.use_private_key_file(tls->privateKey.string(), asio::ssl::context::pem);
    }
    const tcp::endpoint endpoint(asio::ip::make_address(address), port);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen(asio::socket_base::max_listen_connections);
    impl_->Accept();
}

HttpServer::~HttpServer() = default;

std::uint16_t HttpServer::Port() const {
    return impl_->acceptor.local_endpoint().port();
}

void HttpServer::Stop() {
    impl_->stopped = true;
    beast::error_code closed;
    if (impl_->acceptor.close(closed)) spdlog::warn("The listening socket did not close cleanly: {}", closed.message());
    for (const auto& weak : impl_->open)
        if (auto open = weak.lock()) open->Shutdown();
    impl_->open.clear();
}

} // namespace server
