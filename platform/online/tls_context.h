#pragma once

#include "platform/online/endpoint.h"

#include <boost/asio/ssl/context.hpp>

#include <memory>

namespace online {

/// A client TLS context that verifies the server's certificate chain (system authorities, or the endpoint's
/// own authority file); host names are checked per connection.
std::shared_ptr<boost::asio::ssl::context> MakeClientTlsContext(const Endpoint& endpoint);

} // namespace online
