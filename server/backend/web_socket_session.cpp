/*
 * Instantiates the session template for plain streams; the caller's stream is moved from and
 * belongs to the session afterwards.
 */
#include "server/backend/web_socket_session.h"

namespace server {

void StartWebSocketSession(PlainStream&& stream, const HttpMessage& request, std::string path, std::string query,
                           const std::shared_ptr<HttpServer::Impl>& server) {
    websocket_session::Open(std::move(stream), request, std::move(path), std::move(query), server);
}

} // namespace server
