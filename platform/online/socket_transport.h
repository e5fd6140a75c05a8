#pragma once

#include "platform/kit/executor.h"
#include "platform/online/endpoint.h"

#include <functional>
#include <memory>
#include <string>

namespace online {

/// One WebSocket to a server, text frames only, kept alive by pings; a peer that stops answering is
/// dropped. Every event is posted to the executor; the connect call reports within the endpoint's time-out.
class SocketTransport {
public:
    struct Events {
        std::function<void(std::string)> message;
        /// The socket closed or broke after it had opened; posted once.
        std::function<void(std::string reason)> closed;
    };

    SocketTransport(Endpoint endpoint, kit::Executor executor, Events events);
    /// Closes the socket; no event is posted after destruction begins.
    ~SocketTransport();
    SocketTransport(const SocketTransport&) = delete;
    SocketTransport& operator=(const SocketTransport&) = delete;

    /// Opens `target` (path and query); `done` gets an empty text on success, else the error.
    void Connect(std::string target, std::function<void(std::string error)> done);
    /// Queues a text frame; frames sent before the socket opened or after it closed are dropped.
    void Send(std::string text);
    void Close();
    /// Whether the socket is open now (any thread).
    [[nodiscard]] bool IsOpen() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace online
