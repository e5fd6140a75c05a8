#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace client {

/// Local-time helpers for countdowns and clocks.
class DateTimeHelper {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// `utc` moved into the device's local time (its wall-clock reading, as a time point).
    static TimePoint GetLocalDateTimeFromUTC(TimePoint utc);
    /// `utc` moved by the zone offset `offset`.
    static TimePoint GetLocalDateTimeFromUTC(TimePoint utc, std::chrono::minutes offset) { return utc + offset; }
    /// A short name of the device's time zone at `time`.
    static std::string GetLocalTimeZoneAbbreviationString(TimePoint time);
    /// A zone name of one word unchanged, else the capitals that begin its words: "Pacific Standard Time"
    /// gives "PST".
    static std::string AbbreviateZoneName(std::string_view name);
};

} // namespace client
