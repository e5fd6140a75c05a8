#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace client {

/// `time` as ISO 8601 in the zone `offset` ahead of UTC, with a fraction only when it has one, in ten-millionths:
/// "2024-03-05T10:07:02.5+01:00".
std::string FormatIsoTime(std::chrono::system_clock::time_point time, std::chrono::minutes offset);

/// Reads an ISO 8601 time ("2024-03-05T09:07:02Z", with or without a fraction of up to microseconds, with "Z", an
/// offset "+01:00" or no zone at all, which counts as this machine's local time); none when it does not start with
/// a date and a time.
std::optional<std::chrono::system_clock::time_point> ParseIsoTime(const std::string& text);

} // namespace client
