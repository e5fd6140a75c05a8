#include "client/services/dashboard/pacific_time.h"

#include <array>
#include <cstdio>

namespace client {

namespace {

using namespace std::chrono;

/// The day of the `n`th Sunday of `month` in `y`.
sys_days NthSunday(int y, unsigned month, unsigned n) {
    return sys_days(year(y) / std::chrono::month(month) / weekday_indexed(Sunday, n));
}

} // namespace

PacificTime PacificTime::FromUtc(system_clock::time_point utc) {
    const auto seconds = floor<std::chrono::seconds>(utc);
    const int y = static_cast<int>(year_month_day(floor<days>(seconds)).year());
    // Daylight saving runs from 2:00 standard time on the second Sunday of March (10:00 UTC) to 2:00 daylight
    // time on the first Sunday of November (9:00 UTC).
    const auto dstStart = NthSunday(y, 3, 2) + hours(10);
    const auto dstEnd = NthSunday(y, 11, 1) + hours(9);
    const bool daylight = seconds >= dstStart && seconds < dstEnd;
    const auto local = seconds - hours(daylight ? 7 : 8);
    const auto day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss clock(local - day);
    PacificTime time;
    time.year = static_cast<int>(date.year());
    time.month = static_cast<int>(static_cast<unsigned>(date.month()));
    time.day = static_cast<int>(static_cast<unsigned>(date.day()));
    time.hour = static_cast<int>(clock.hours().count());
    time.minute = static_cast<int>(clock.minutes().count());
    time.second = static_cast<int>(clock.seconds().count());
    return time;
}

std::string PacificTime::FileTimestamp() const {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%d-%d-%d %d-%d", year, month, day, hour, minute);
    return text.data();
}

std::string PacificTime::Text() const {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%d/%d/%d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return text.data();
}

} // namespace client
