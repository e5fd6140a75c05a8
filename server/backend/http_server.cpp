#include "server/backend/http_server.h"

#include "server/backend/http_connections.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <spdlog/spdlog.h>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

constexpr int MaxKernelSendBytes = 256 * 1024;
/// How long the listener waits before it accepts again after a failed accept.
constexpr auto AcceptRetry = std::chrono::milliseconds(100);

} // namespace

void HttpServer::Impl::Accept() {
    auto self = shared_from_this();
    acceptor.async_accept(asio::make_strand(io), [self](beast::error_code ec, tcp::socket socket) {
        if (self->stopped) return;
        if (ec && ec != asio::error::operation_aborted) {
            // Mostly the process is out of descriptors: the waiting connection stays queued, and accepting again
            // at once would only spin. Accepting resumes once connections have had time to close.
            if (!self->acceptFailing)
                spdlog::warn("Accepting connections failed ({}); trying again every {} ms", ec.message(),
                             AcceptRetry.count());
            self->acceptFailing = true;
            auto timer = std::make_shared<asio::steady_timer>(self->io, AcceptRetry);
            timer->async_wait([self, timer](beast::error_code) {
                if (!self->stopped) self->Accept();
            });
            return;
        }
        if (!ec && self->acceptFailing) {
            spdlog::info("Accepting connections again");
            self->acceptFailing = false;
        }
        if (!ec) {
            // A bounded kernel buffer too: a reader that stops reading fills it soon, and then its own queue.
            boost::system::error_code bounded;
            if (socket.set_option(asio::socket_base::send_buffer_size(MaxKernelSendBytes), bounded))
                spdlog::warn("A connection's send buffer could not be bounded: {}", bounded.message());
            for (auto it = self->open.begin(); it != self->open.end();)
                it = it->expired() ? self->open.erase(it) : std::next(it);
            if (self->ssl)
                StartHttpSession(TlsStream(PlainStream(std::move(socket)), *self->ssl), self);
            else
                StartHttpSession(PlainStream(std::move(socket)), self);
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
