#pragma once

#include "platform/kit/executor.h"
#include "platform/online/endpoint.h"
#include "platform/online/result.h"

#include <functional>
#include <memory>
#include <string>

namespace online {

/// HTTP/1.1 requests to one server over kept-alive connections, at most the endpoint's number of them at once
/// (TLS verified when the endpoint says so).
/// Calls return at once; the answer, or the error after the endpoint's time-out, is posted to the executor.
/// A request that finds its kept-alive connection closed by the server is sent once more on a new one.
class HttpTransport {
public:
    struct Reply {
        int status = 0;
        std::string body;
    };
    using Callback = std::function<void(Result<Reply>)>;

    HttpTransport(Endpoint endpoint, kit::Executor executor);
    /// Requests still in flight are dropped: their callbacks are not posted, and one already posted does nothing
    /// once it runs. Destroy it on the executor's thread.
    ~HttpTransport();
    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

    /// Sends `method` `path` with the Authorization header `authorization` (none when empty) and `body`.
    void Request(const std::string& method, const std::string& path, const std::string& authorization, std::string body,
                 Callback callback);

    [[nodiscard]] const Endpoint& Target() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

} // namespace online
