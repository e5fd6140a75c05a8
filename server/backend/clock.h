#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace server {

/// The server's time source in Unix milliseconds (UTC); tests give their own.
using Clock = std::function<std::int64_t()>;

/// The system's real-time clock.
inline std::int64_t SystemNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

/// A monotonic clock in microseconds, for pacing that a change of the wall clock must not disturb.
inline std::int64_t MonotonicNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace server
