/*
 * Formats Unix milliseconds as UTC text. Both functions floor to whole seconds before splitting
 * the calendar fields, so they agree on the second, before 1970 too.
 */
#include "server/backend/utc_text.h"

#include <cstdio>
#include <ctime>

namespace server {

namespace {
std::tm UtcParts(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills the caller's own struct, so concurrent calls share no buffer.
    gmtime_r(&time, &parts);
    return parts;
}

// Splits `ms` into whole seconds and the milliseconds after them, flooring, so that times before 1970 read too.
std::int64_t FlooredSeconds(std::int64_t ms) {
    // Division truncates toward zero, hence the shift by 999: -1 gives -1000 / 1000 = -1, and
    // -1000 gives -1999 / 1000 = -1.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}
} // namespace

std::string UtcSecondsText(std::int64_t ms) {
    const std::tm parts = UtcParts(FlooredSeconds(ms));
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string UtcMillisecondsText(std::int64_t ms) {
    const std::int64_t seconds = FlooredSeconds(ms);
    const std::tm parts = UtcParts(seconds);
    char text[40];
    // Flooring keeps the remainder within 0 to 999: for -1 it is -1 + 1000 = 999, printed as
    // 23:59:59.999.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms - seconds * 1000));
    return text;
}

} // namespace server
