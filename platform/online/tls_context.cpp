/*
 * Sets up the client's TLS rules: TLS 1.2 as the lowest version, and a server certificate that
 * must verify.
 */
#include "platform/online/tls_context.h"

#include <boost/asio/ssl.hpp>

namespace online {

std::shared_ptr<boost::asio::ssl::context> MakeClientTlsContext(const Endpoint& endpoint) {
    namespace ssl = boost::asio::ssl;
    auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
    context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
    context->set_verify_mode(ssl::verify_peer);
    if (endpoint.caFile) {
        // Replaces the system authorities instead of adding to them; a file that cannot be loaded
        // throws.
        context->load_verify_file(*endpoint.caFile);
    } else {
        context->set_default_verify_paths();
    }
    return context;
}

} // namespace online
