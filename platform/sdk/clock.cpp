/*
 * Turns a wall-clock time point into fixed-layout UTC text.
 */
#include "platform/sdk/clock.h"

#include <cstdio>
#include <ctime>

namespace sdk {

std::string FormatUtcTimestamp(std::chrono::system_clock::time_point time) {
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
    // Integer division rounds toward zero, so negative counts are shifted by 999 to round down: -1
    // ms gives second -1 and fraction 999 rather than a negative fraction.
    const auto seconds =
        static_cast<std::time_t>(milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000);
    const auto fraction = static_cast<int>(milliseconds - static_cast<long long>(seconds) * 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, fraction);
    return text;
}

} // namespace sdk
