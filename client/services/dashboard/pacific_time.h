#pragma once

#include <chrono>
#include <string>

namespace client {

/// A wall-clock time in US Pacific time, daylight saving applied.
struct PacificTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    /// The Pacific time of the instant `utc`.
    static PacificTime FromUtc(std::chrono::system_clock::time_point utc);
    /// year-month-day hour-minute, without leading zeros: 2024-3-5 9-7.
    std::string FileTimestamp() const;
    /// month/day/year hour:minute:second, as the dashboard's log shows it.
    std::string Text() const;
};

} // namespace client
