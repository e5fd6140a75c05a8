#pragma once

#include <chrono>
#include <string>

namespace sdk {

/// The wall clock of the SDKs, injected so that tests choose the time that records carry.
class Clock {
public:
    virtual ~Clock() = default;
    /// The current time in UTC.
    [[nodiscard]] virtual std::chrono::system_clock::time_point Now() const = 0;
};

/// The machine's clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now();
    }
};

/// `time` as ISO 8601 in UTC with milliseconds, for example "2024-03-05T09:07:02.042Z".
std::string FormatUtcTimestamp(std::chrono::system_clock::time_point time);

} // namespace sdk
