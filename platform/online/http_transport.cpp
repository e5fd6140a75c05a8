/*
 * Sends HTTP requests over a pool of kept-alive connections, plain or TLS. Request builds a job on
 * the caller's thread and posts it to the shared io context; there Run gives it an idle
 * connection, a new one or a place in the queue, and Use sends it, posts the result to the
 * executor and passes the connection on. The pool's lists and its count have no lock, so they may
 * be touched only from handlers on that context, which must run one at a time.
 */
#include "platform/online/http_transport.h"

#include "platform/online/io_service.h"
#include "platform/online/tls_context.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace online {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A reply with a larger body fails the read instead of filling memory without bound.
constexpr std::size_t MaxReplyBytes = 8 * 1024 * 1024;
constexpr std::size_t MaxIdleConnections = 4;

// `queued` is stamped when the job is made, so the wait that Next measures starts with the
// caller's request. `retried` is set once and rules out a second retry.
struct Job {
    http::request<http::string_body> request;
    HttpTransport::Callback callback;
    bool retried = false;
    std::chrono::steady_clock::time_point queued = std::chrono::steady_clock::now();
};

// Hides the stream type, so that the pool can keep its connections in one list.
class Connection {
public:
    virtual ~Connection() = default;
    /// Sends the job; `done` gets the reply or an error and whether the connection may be kept.
    virtual void Send(std::shared_ptr<Job> job,
                      std::function<void(beast::error_code, http::response<http::string_body>, bool reused)> done) = 0;
};

// Carries one job at a time, since there is a single slot for job, callback and parser. The pool
// sees to this by taking a connection off the idle list before use and returning it after the
// reply. Objects must be held by shared_ptr, because pending operations keep them alive through
// shared_from_this.
template <class Stream>
class StreamConnection final : public Connection, public std::enable_shared_from_this<StreamConnection<Stream>> {
public:
    StreamConnection(Stream stream, const Endpoint& endpoint) : stream_(std::move(stream)), endpoint_(endpoint) {}

    void Send(std::shared_ptr<Job> job,
              std::function<void(beast::error_code, http::response<http::string_body>, bool)> done) override {
        job_ = std::move(job);
        done_ = std::move(done);
        auto self = this->shared_from_this();
        // One deadline spans connecting, handshake, writing and reading: with 10 seconds, a
        // connect that takes 4 leaves 6 for the rest.
        beast::get_lowest_layer(stream_).expires_after(endpoint_.timeout);
        if (connected_) return Write(true);
        // The lookup's handler holds the resolver, whose destruction would cancel the lookup.
        auto resolver = std::make_shared<tcp::resolver>(IoService::Shared().Context());
        resolver->async_resolve(endpoint_.host, std::to_string(endpoint_.port),
                                [self, resolver](beast::error_code ec, const tcp::resolver::results_type& results) {
                                    if (ec) return self->Fail(ec, false);
                                    beast::get_lowest_layer(self->stream_)
                                        .async_connect(results, [self](beast::error_code connectError, const auto&) {
                                            if (connectError) return self->Fail(connectError, false);
                                            self->Handshake();
                                        });
                                });
    }

private:
    void Handshake() {
        auto self = this->shared_from_this();
        // Decided at compile time, because a plain TCP stream has no TLS handle or handshake and
        // the other branch would not compile for it.
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            connected_ = true;
            Write(false);
        } else {
            // Names the host in the handshake, so that a server with several certificates can pick
            // the right one.
            if (!SSL_set_tlsext_host_name(stream_.native_handle(), endpoint_.host.c_str()))
                return Fail(beast::error_code(static_cast<int>(::ERR_get_error()), asio::error::get_ssl_category()),
                            false);
            // Checks that the certificate names this host, beyond the check of its chain. It has
            // to be set before the handshake starts.
            stream_.set_verify_callback(asio::ssl::host_name_verification(endpoint_.host));
            stream_.async_handshake(asio::ssl::stream_base::client, [self](beast::error_code ec) {
                if (ec) return self->Fail(ec, false);
                self->connected_ = true;
                self->Write(false);
            });
        }
    }

    void Write(bool reused) {
        auto self = this->shared_from_this();
        http::async_write(stream_, job_->request, [self, reused](beast::error_code ec, std::size_t) {
            if (ec) return self->Fail(ec, reused);
            // A parser reads one message, so each reply gets a new one, while buffer_ stays with
            // the connection.
            self->parser_.emplace();
            self->parser_->body_limit(MaxReplyBytes);
            http::async_read(self->stream_, self->buffer_, *self->parser_,
                             [self, reused](beast::error_code readError, std::size_t) {
                                 if (readError) return self->Fail(readError, reused);
                                 auto response = self->parser_->release();
                                 const bool keep = response.keep_alive();
                                 // Lifts the deadline before the connection may go idle; the next
                                 // Send sets a new one.
                                 beast::get_lowest_layer(self->stream_).expires_never();
                                 // Emptied before the call, because the callback may hand this
                                 // connection its next job at once, and Send then stores a new
                                 // callback here.
                                 auto done = std::exchange(self->done_, nullptr);
                                 done({}, std::move(response), keep);
                             });
        });
    }

    void Fail(beast::error_code ec, bool reused) {
        connected_ = false;
        auto done = std::exchange(done_, nullptr);
        if (done) done(ec, {}, reused);
    }

    Stream stream_;
    // Refers to the pool's own copy, which stays valid because the pool owns idle connections and
    // the callback of a busy one holds the pool.
    const Endpoint& endpoint_;
    bool connected_ = false;
    std::shared_ptr<Job> job_;
    std::function<void(beast::error_code, http::response<http::string_body>, bool)> done_;
    beast::flat_buffer buffer_;
    std::optional<http::response_parser<http::string_body>> parser_;
};

} // namespace

// Held by posted work and running requests as well, so it can outlive the HttpTransport that made
// it.
struct HttpTransport::Impl : std::enable_shared_from_this<HttpTransport::Impl> {
    Impl(Endpoint e, kit::Executor x) : endpoint(std::move(e)), executor(std::move(x)) {
        if (endpoint.tls) tls = MakeClientTlsContext(endpoint);
    }

    Endpoint endpoint;
    kit::Executor executor;
    std::shared_ptr<asio::ssl::context> tls;
    std::vector<std::shared_ptr<Connection>> idle;
    /// Connections made and not yet closed, busy or idle; at the endpoint's limit a request waits for one.
    std::size_t open = 0;
    std::deque<std::shared_ptr<Job>> waiting;
    /// Cleared when the owner is destroyed, on the executor's thread: no callback is posted after that, and one
    /// posted before finds it cleared when it runs and does nothing.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    std::shared_ptr<Connection> NewConnection() {
        auto& io = IoService::Shared().Context();
        if (tls)
            return std::make_shared<StreamConnection<beast::ssl_stream<beast::tcp_stream>>>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(io), *tls), endpoint);
        return std::make_shared<StreamConnection<beast::tcp_stream>>(beast::tcp_stream(io), endpoint);
    }

    void Run(const std::shared_ptr<Job>& job) {
        // The connection used last is taken first. A retried job skips the idle ones, which the
        // server may have closed as well.
        if (!idle.empty() && !job->retried) {
            auto connection = idle.back();
            idle.pop_back();
            return Use(connection, job, true);
        }
        // A limit of 0 counts as 1; otherwise every job would wait for a connection that is never
        // opened.
        if (open >= std::max<std::size_t>(endpoint.maxConnections, 1)) {
            waiting.push_back(job);
            return;
        }
        ++open;
        Use(NewConnection(), job, false);
    }

    /// Starts the longest waiting request on `connection` (kept alive, or none for a new one); false when none
    /// waits. One that waited past its time-out fails instead.
    bool Next(const std::shared_ptr<Connection>& connection) {
        while (!waiting.empty()) {
            auto job = std::move(waiting.front());
            waiting.pop_front();
            if (std::chrono::steady_clock::now() - job->queued > endpoint.timeout) {
                Post(job, Result<Reply>::Failure("Timed out waiting for a connection"));
                continue;
            }
            if (connection) {
                Use(connection, job, true);
            } else {
                ++open;
                Use(NewConnection(), job, false);
            }
            return true;
        }
        return false;
    }

    void Use(const std::shared_ptr<Connection>& connection, const std::shared_ptr<Job>& job, bool reused) {
        auto self = shared_from_this();
        // The connection keeps this callback until it answers, so it is held weakly here: a strong hold would be a
        // cycle that outlives an operation still pending when the io thread stops at exit.
        std::weak_ptr<Connection> weak = connection;
        connection->Send(job, [self, job, weak, reused](beast::error_code ec,
                                                        http::response<http::string_body> response, bool keep) {
            if (ec) {
                // The failed connection gives up its place before the retry asks for one: at 6 of
                // 6, the count drops to 5 and the retry can open the sixth again.
                --self->open;
                // The server may have closed a kept connection in the meantime, so a failure there
                // earns one more try. A failure on a new connection is reported at once.
                if (reused && !job->retried) {
                    job->retried = true;
                    self->Run(job);
                } else {
                    self->Post(job, Result<Reply>::Failure(ec.message()));
                }
                self->Next(nullptr);
                return;
            }
            // A status such as 404 is still a success here; failure means that no complete reply
            // came.
            Reply reply{static_cast<int>(response.result_int()), std::move(response.body())};
            self->Post(job, Result<Reply>::Success(std::move(reply)));
            auto connection = weak.lock();
            if (keep && connection && self->Next(connection)) return;
            // Waiting jobs come first, then the idle list up to its limit. If six connections
            // finish with nothing waiting, four are kept and two are let go, which brings the
            // count from 6 to 4.
            if (keep && connection && self->idle.size() < MaxIdleConnections) {
                self->idle.push_back(std::move(connection));
                return;
            }
            --self->open;
            self->Next(nullptr);
        });
    }

    void Post(const std::shared_ptr<Job>& job, Result<Reply> result) {
        if (!*alive) return;
        // Moved out, so that a job is answered only once.
        auto callback = std::move(job->callback);
        executor([alive = alive, callback = std::move(callback), result = std::move(result)]() mutable {
            if (*alive) callback(std::move(result));
        });
    }
};

HttpTransport::HttpTransport(Endpoint endpoint, kit::Executor executor)
    : impl_(std::make_shared<Impl>(std::move(endpoint), std::move(executor))) {}

HttpTransport::~HttpTransport() {
    *impl_->alive = false;
    // The idle list belongs to the io context, so it is cleared there; the handler's hold keeps
    // the pool alive until then.
    asio::post(IoService::Shared().Context(), [impl = impl_] { impl->idle.clear(); });
}

const Endpoint& HttpTransport::Target() const {
    return impl_->endpoint;
}

void HttpTransport::Request(const std::string& method, const std::string& path, const std::string& authorization,
                            std::string body, Callback callback) {
    auto job = std::make_shared<Job>();
    job->request.method_string(method);
    job->request.target(path);
    job->request.version(11);
    job->request.set(http::field::host, impl_->endpoint.host);
    job->request.set(http::field::content_type, "application/json");
    if (!authorization.empty()) job->request.set(http::field::authorization, authorization);
    job->request.body() = std::move(body);
    job->request.keep_alive(true);
    // Sets the content length from the body, so it has to come after the body is assigned.
    job->request.prepare_payload();
    job->callback = std::move(callback);
    asio::post(IoService::Shared().Context(), [impl = impl_, job] { impl->Run(job); });
}

} // namespace online
