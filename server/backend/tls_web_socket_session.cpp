/*
 * Instantiates the session template for TLS streams; the stream is moved into the new session,
 * which registers itself and starts the upgrade.
 */
#include "server/backend/web_socket_session.h"

#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/ssl.hpp>

namespace server {

void StartWebSocketSession(TlsStream&& stream, const HttpMessage& request, std::string path, std::string query,
                           const std::shared_ptr<HttpServer::Impl>& server) {
    websocket_session::Open(std::move(stream), request, std::move(path), std::move(query), server);
}

} // namespace server
