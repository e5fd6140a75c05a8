/*
 * Carries one accepted connection through a loop of reading a request, handing it to the handlers
 * and writing the answer, until it closes or becomes a WebSocket. The next read starts when the
 * answer is written, so a connection has one request in work at a time and answers keep their
 * order. Handlers run on the logic queue when there is one, and their answers are posted back to
 * the stream's executor, where the stream is used. Pending callbacks hold the session by shared
 * pointer; it goes when the last of them does.
 */
#include "server/backend/api_error.h"
#include "server/backend/http_connections.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <chrono>
#include <optional>
#include <type_traits>
#include <utility>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

template <class Stream>
class HttpSession final : public Closable, public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    HttpSession(Stream&& stream, std::shared_ptr<HttpServer::Impl> server)
        : stream_(std::move(stream)), server_(std::move(server)) {}

    // Separate from the constructor because `weak_from_this` is empty until a shared pointer owns
    // the session. It must come before `Start`, since `Dispatch` reads the registration's id.
    void Register() { registration_.emplace(server_, this->weak_from_this()); }

    void Start() {
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            Read();
        } else {
            auto self = this->shared_from_this();
            beast::get_lowest_layer(stream_).expires_after(RequestTimeout);
            // A failed or timed-out handshake starts nothing more, so the session ends with this
            // callback.
            stream_.async_handshake(asio::ssl::stream_base::server, [self](beast::error_code ec) {
                if (!ec) self->Read();
            });
        }
    }

    void Shutdown(std::function<void()> done) override {
        // The stream may be in use on its strand, so the cut happens there. Cancelling makes a
        // pending read or write finish with an error, which leads to `Close`; `done` is what
        // `HttpServer::Stop` counts.
        asio::dispatch(stream_.get_executor(), [self = this->shared_from_this(), done = std::move(done)] {
            beast::error_code ignored;
            beast::get_lowest_layer(self->stream_).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(self->stream_).cancel();
            done();
        });
    }

private:
    void Read() {
        // A parser serves a single message, so each request gets a new one. The buffer stays, as
        // it may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->body_limit(MaxBodyBytes);
        parser_->header_limit(16 * 1024);
        // The first request gets 30 seconds; after an answer the wait is 5, and the connection is
        // listed as one the listener may close to free a file.
        beast::get_lowest_layer(stream_).expires_after(answered_ ? KeepAliveIdle : RequestTimeout);
        if (answered_) idleKey_ = server_->open.Idle(this->weak_from_this());
        auto self = this->shared_from_this();
        http::async_read(stream_, buffer_, *parser_, [self](beast::error_code ec, std::size_t) {
            // Taken off the idle list however the read ended. The exchange clears the key, so it
            // is given back once.
            if (self->idleKey_) self->server_->open.Busy(*std::exchange(self->idleKey_, std::nullopt));
            if (ec == http::error::body_limit || ec == http::error::header_limit) return self->Refuse(413);
            if (ec) return self->Close();
            self->Dispatch(self->parser_->release());
        });
    }

    void Refuse(int status) {
        auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(status), 11);
        response->set(http::field::content_type, "application/json");
        response->body() = "{\"error\":\"Request too large\",\"code\":413}";
        // The rest of the oversized message may still be unread, so the connection cannot carry
        // another request.
        response->keep_alive(false);
        response->prepare_payload();
        auto self = this->shared_from_this();
        http::async_write(stream_, *response, [self, response](beast::error_code, std::size_t) { self->Close(); });
    }

    void Dispatch(HttpMessage request) {
        const std::string target(request.target());
        const auto question = target.find('?');
        // For "/v1/socket?a=b" the path is "/v1/socket" and the query "a=b". Without a question
        // mark `find` gives `npos`, and the path is the whole target.
        const auto path = target.substr(0, question);
        const auto query = question == std::string::npos ? std::string() : target.substr(question + 1);
        if (websocket::is_upgrade(request)) {
            // The deadline set in `Read` would otherwise stay on the stream and cut the long-lived
            // socket. Once the stream is moved out, this session must not use it again.
            beast::get_lowest_layer(stream_).expires_never();
            StartWebSocketSession(std::move(stream_), request, path, query, server_);
            return;
        }
        auto plain = std::make_shared<HttpRequest>();
        plain->method = std::string(request.method_string());
        plain->path = path;
        plain->authorization = std::string(request[http::field::authorization]);
        plain->body = std::move(request.body());
        plain->peerAddress = PeerAddress();
        plain->connectionId = registration_->Id();
        const bool keepAlive = request.keep_alive();
        auto self = this->shared_from_this();
        // A queue already this long would answer after the client gave up: say so now, and when to come back.
        if (server_->logic && server_->logic->Waiting() >= LogicQueue::MaxWaiting) {
            server_->logic->Refused();
            return Answer(Busy(), keepAlive);
        }
        if (server_->handlers.prepare) server_->handlers.prepare(*plain);
        // Taken after `prepare`, so the limit below measures the wait in the queue and not that
        // work.
        const auto arrived = std::chrono::steady_clock::now();
        server_->RunLogic([self, plain, keepAlive, arrived] {
            // The queue was short enough on entry but has moved too slowly: the handler is
            // skipped, so the request has changed nothing when the client is told to retry.
            if (std::chrono::steady_clock::now() - arrived > LogicQueue::MaxWait) {
                self->server_->logic->Refused();
                asio::post(self->stream_.get_executor(), [self, keepAlive] { self->Answer(Busy(), keepAlive); });
                return;
            }
            // Shared because it must outlive this work until the commit is known, when a failure
            // replaces it with a 500.
            auto answer = std::make_shared<HttpResponse>(self->server_->handlers.http(*plain));
            // The answer leaves once what the request wrote is stored; when that failed, nothing it said holds.
            self->server_->AfterCommit([self, answer, keepAlive](bool committed) {
                if (!committed) *answer = {500, R"({"error":"Internal error","code":500})"};
                asio::post(self->stream_.get_executor(),
                           [self, answer, keepAlive] { self->Answer(*answer, keepAlive); });
            });
        });
    }

    static HttpResponse Busy() {
        HttpResponse busy{503, "{\"error\":\"The server is busy\",\"code\":503,\"retry_after\":" +
                                   std::to_string(HttpServer::BusyRetrySeconds) + "}"};
        // The header and the body carry the same delay, 2 seconds.
        busy.retryAfterSeconds = HttpServer::BusyRetrySeconds;
        return busy;
    }

    // Copies what it needs from `answer`, so a temporary such as `Busy()` may be passed. The
    // response itself is held by the write's callback, since it must live until the write
    // completes.
    void Answer(const HttpResponse& answer, bool keepAlive) {
        auto response =
            std::make_shared<http::response<http::string_body>>(static_cast<http::status>(answer.status), 11);
        response->set(http::field::content_type, answer.contentType);
        if (answer.retryAfterSeconds > 0)
            response->set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
        response->body() = answer.body;
        // Near the limit of open files the connection goes with its answer, and the client opens a new one.
        response->keep_alive(keepAlive && !server_->Crowded());
        response->prepare_payload();
        auto self = this->shared_from_this();
        http::async_write(stream_, *response, [self, response](beast::error_code ec, std::size_t) {
            if (ec || !response->keep_alive()) return self->Close();
            // Set before `Read`, which chooses the shorter deadline and the idle listing by it.
            self->answered_ = true;
            self->Read();
        });
    }

    std::string PeerAddress() {
        beast::error_code error;
        const auto endpoint = beast::get_lowest_layer(stream_).socket().remote_endpoint(error);
        // Empty when the peer's address can no longer be read, for example because it has already
        // disconnected.
        return error ? std::string() : endpoint.address().to_string();
    }

    // Ends the sending side only; the socket itself closes when the session is destroyed. No new
    // operation is started here, so that follows once the callbacks let go.
    void Close() {
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    Stream stream_;
    std::shared_ptr<HttpServer::Impl> server_;
    // Empty until `Register`; its destruction takes the connection out of the listener's open set.
    std::optional<Registration> registration_;
    bool answered_ = false;
    /// Set while the connection is kept alive between two requests.
    std::optional<std::uint64_t> idleKey_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

} // namespace

void StartHttpSession(PlainStream stream, const std::shared_ptr<HttpServer::Impl>& server) {
    auto session = std::make_shared<HttpSession<PlainStream>>(std::move(stream), server);
    session->Register();
    session->Start();
}

void StartHttpSession(TlsStream stream, const std::shared_ptr<HttpServer::Impl>& server) {
    auto session = std::make_shared<HttpSession<TlsStream>>(std::move(stream), server);
    session->Register();
    session->Start();
}

} // namespace server
