/*
 * Converts between system clock times and ISO 8601 text. Both directions treat the calendar fields
 * as UTC and apply the zone as a separate shift: formatting adds the offset before splitting the
 * time into fields, parsing subtracts it after joining them. This machine's own zone matters only
 * when a parsed text names none.
 */
#include "client/backend/iso_time.h"

#include "platform/engine/platform/environment.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace client {

std::string FormatIsoTime(std::chrono::system_clock::time_point time, std::chrono::minutes offset) {
    const auto local = time + offset;
    // Rounding down, not toward zero, keeps the fraction computed below from going negative for
    // times before 1970.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(local));
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    std::ostringstream text;
    text << std::put_time(&parts, "%Y-%m-%dT%H:%M:%S");
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
                           local - std::chrono::floor<std::chrono::seconds>(local))
                           .count();
    if (ticks > 0) {
        std::string fraction = std::to_string(ticks);
        // The leading zeros keep the place value: 0.05 s is 500000 ticks, padded to 0500000 and
        // then trimmed to 05.
        fraction.insert(0, 7 - fraction.size(), '0');
        while (fraction.back() == '0') fraction.pop_back();
        text << '.' << fraction;
    }
    const auto minutes = offset.count();
    // The sign is written apart from the digits, so -90 minutes gives -01:30. The width holds for
    // one output only and is set again for the minutes; the fill character stays.
    text << (minutes < 0 ? '-' : '+') << std::setw(2) << std::setfill('0') << std::llabs(minutes) / 60 << ':'
         << std::setw(2) << std::llabs(minutes) % 60;
    return text.str();
}

std::optional<std::chrono::system_clock::time_point> ParseIsoTime(const std::string& text) {
    // The stream reader would take a bare date as midnight; a time has all six fields.
    if (text.size() < 19 || text[10] != 'T') return std::nullopt;
    std::tm parts{};
    std::istringstream stream(text);
    stream >> std::get_time(&parts, "%Y-%m-%dT%H:%M:%S");
    if (stream.fail()) return std::nullopt;
    auto time = std::chrono::system_clock::from_time_t(timegm(&parts));
    std::string rest;
    stream >> rest;
    if (!rest.empty() && rest.front() == '.') {
        std::size_t digits = 1;
        while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
        // Digits past the sixth are dropped, including the seventh that FormatIsoTime can write.
        const std::string fraction = rest.substr(1, std::min<std::size_t>(digits - 1, 6));
        if (!fraction.empty()) {
            std::int64_t micros = std::stoll(fraction);
            // Scales a short fraction up to microseconds: ".5" reads as 5 and becomes 500000.
            for (std::size_t i = fraction.size(); i < 6; ++i) micros *= 10;
            time += std::chrono::microseconds(micros);
        }
        rest = rest.substr(digits);
    }
    if (rest.size() >= 6 && (rest[0] == '+' || rest[0] == '-')) {
        const int hours = std::stoi(rest.substr(1, 2));
        const int minutes = std::stoi(rest.substr(4, 2));
        const auto offset = std::chrono::minutes(hours * 60 + minutes);
        // A zone ahead of UTC shows a later clock, so its offset is taken off: 09:07 at +01:00 is
        // 08:07 UTC.
        time -= rest[0] == '+' ? offset : -offset;
    } else if (rest != "Z") {
        // A time without a zone counts as local time.
        const auto offset = engine::Environment::LocalZoneOffset(time);
        time -= offset;
    }
    return time;
}

} // namespace client
