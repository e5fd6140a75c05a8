#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace online {

/// Where a server is and how to reach it. With TLS the certificate is verified against the system's
/// authorities, or against `caFile` when given (a deployment's own authority, or a test's).
struct Endpoint {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7350;
    bool tls = false;
    std::optional<std::string> caFile;
    /// The time limit of every call.
    std::chrono::milliseconds timeout{10'000};
    /// HTTP connections open at once to this server; more requests wait for one of them.
    std::size_t maxConnections = 6;
};

} // namespace online
