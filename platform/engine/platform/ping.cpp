/*
 * Times how long a TCP connection attempt to a numeric address takes to be answered. The
 * constructor starts a worker that runs Measure, which stores the time if an answer comes and sets
 * done_ last on every path; the destructor joins the worker.
 */
#include "platform/engine/platform/ping.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace engine {
namespace {

/// The address in `text` with `port`, or false when it is no numeric address.
bool ParseAddress(const std::string& text, int port, sockaddr_storage& address, socklen_t& length) {
    // inet_pton returns 1 just for a valid address of the family asked for, so host names fail
    // both attempts.
    std::memset(&address, 0, sizeof address);
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in);
        return true;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<std::uint16_t>(port));
        length = sizeof(sockaddr_in6);
        return true;
    }
    return false;
}

} // namespace

// The worker may use this object at once, so the members that Measure writes must be declared
// before worker_.
Ping::Ping(std::string address, int port, std::chrono::milliseconds timeout)
    : worker_([this, address = std::move(address), port, timeout] { Measure(address, port, timeout); }) {}

Ping::~Ping() {
    // The worker writes to this object, so destruction waits for it, possibly until the timeout
    // has passed.
    if (worker_.joinable()) worker_.join();
}

void Ping::Measure(const std::string& text, int port, std::chrono::milliseconds timeout) {
    sockaddr_storage address{};
    socklen_t length = 0;
    if (port <= 0 || port > 65535 || !ParseAddress(text, port, address, length)) {
        done_ = true;
        return;
    }
    const int descriptor = socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        done_ = true;
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // A refusal counts as an answer, because the host replied even though the port is closed.
    bool answered = connect(descriptor, reinterpret_cast<sockaddr*>(&address), length) == 0 || errno == ECONNREFUSED;
    if (!answered && errno == EINPROGRESS) {
        pollfd waiting{descriptor, POLLOUT, 0};
        // A timeout gives 0 and a failure -1, and both leave answered false. A negative timeout
        // waits without limit.
        if (poll(&waiting, 1, static_cast<int>(timeout.count())) == 1) {
            int error = 0;
            socklen_t size = sizeof error;
            // Being writable just means that the attempt has ended; SO_ERROR tells how.
            getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size);
            answered = error == 0 || error == ECONNREFUSED;
        }
    }
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    close(descriptor);
    // Rounded up to at least 1: 0.3 ms gives 1 and 12.2 ms gives 13. Without an answer time_ is
    // left as it was.
    if (answered) time_ = std::max(1, static_cast<int>(std::ceil(elapsed)));
    done_ = true;
}

} // namespace engine
