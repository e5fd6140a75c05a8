#include "server/backend/http_server.h"

#include "server/backend/http_connections.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <sys/resource.h>
#include <utility>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

constexpr int MaxKernelSendBytes = 256 * 1024;
/// How long the listener waits before it accepts again after a failed accept.
constexpr auto AcceptRetry = std::chrono::milliseconds(100);
/// How many kept-alive connections a failed accept closes, so that the next one finds files.
constexpr int ClosedPerFailedAccept = 16;

/// Counts pieces of work down to none, across threads.
class Countdown {
public:
    explicit Countdown(std::size_t count) : left_(count) {}
    void Done() {
        std::scoped_lock lock(mutex_);
        if (left_ > 0 && --left_ == 0) done_.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex_);
        return done_.wait_for(lock, limit, [this] { return left_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::size_t left_;
};

} // namespace

void HttpServer::Impl::Accept() {
    auto self = shared_from_this();
    acceptor.async_accept(asio::make_strand(io), [self](beast::error_code ec, tcp::socket socket) {
        if (self->stopped) return;
        if (ec && ec != asio::error::operation_aborted) {
            // Mostly the process is out of descriptors: the waiting connections stay in the kernel's queue until
            // some close, and accepting again at once would only spin. Accepting resumes once connections have
            // had time to close.
            if (!std::exchange(self->acceptFailing, true))
                spdlog::warn("Accepting connections failed ({}); trying again every {} ms; {} are open", ec.message(),
                             AcceptRetry.count(), self->open.Count());
            for (int i = 0; i < ClosedPerFailedAccept; ++i)
                if (!self->CloseOldestIdle()) break;
            auto timer = std::make_shared<asio::steady_timer>(self->acceptor.get_executor(), AcceptRetry);
            timer->async_wait([self, timer](beast::error_code) {
                if (!self->stopped) self->Accept();
            });
            return;
        }
        if (!ec && std::exchange(self->acceptFailing, false)) spdlog::info("Accepting connections again");
        if (!ec) {
            // A bounded kernel buffer too: a reader that stops reading fills it soon, and then its own queue.
            boost::system::error_code bounded;
            if (socket.set_option(asio::socket_base::send_buffer_size(MaxKernelSendBytes), bounded))
                spdlog::warn("A connection's send buffer could not be bounded: {}", bounded.message());
            // Answers and live frames are small and leave whole: none waits for the peer's delayed ACK.
            boost::system::error_code immediate;
            socket.set_option(tcp::no_delay(true), immediate);
            // Near the limit of open files a kept-alive connection between two requests gives its file to the
            // new one: a client opens another when it calls again, and a live socket has nowhere else to go.
            if (self->open.Count() >= self->room) self->CloseOldestIdle();
            if (self->ssl)
                StartHttpSession(TlsStream(PlainStream(std::move(socket)), *self->ssl), self);
            else
                StartHttpSession(PlainStream(std::move(socket)), self);
        }
        self->Accept();
    });
}

std::size_t ConnectionRoom() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<std::size_t>::max();
    const auto limit = static_cast<std::size_t>(files.rlim_cur);
    const std::size_t kept = std::max<std::size_t>(limit / 8, 32);
    return limit > 2 * kept ? limit - kept : limit / 2;
}

HttpServer::HttpServer(asio::io_context& io, const std::string& address, std::uint16_t port, std::optional<Tls> tls,
                       Handlers handlers, LogicQueue* logic)
    : impl_(std::make_shared<Impl>(io, std::move(handlers), logic)) {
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
    if (impl_->stopped.exchange(true)) return;
    // Each connection closes on its own strand, the acceptor on its own; this waits (a little) until they did,
    // so that the threads may stop after it.
    auto all = impl_->open.TakeAll();
    auto left = std::make_shared<Countdown>(all.size() + 1);
    asio::post(impl_->acceptor.get_executor(), [impl = impl_, left] {
        beast::error_code error;
        if (impl->acceptor.close(error))
            spdlog::warn("The listening socket did not close cleanly: {}", error.message());
        left->Done();
    });
    for (const auto& open : all) open->Shutdown([left] { left->Done(); });
    if (!left->WaitFor(std::chrono::seconds(2))) spdlog::warn("Some connections did not close in time");
}

std::size_t HttpServer::OpenCount() const {
    return impl_->open.Count();
}

} // namespace server
