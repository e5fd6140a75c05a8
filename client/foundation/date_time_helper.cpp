/*
 * Turns UTC times into local wall-clock time and names the device's time zone; AbbreviateZoneName
 * works on its text alone.
 */
#include "client/foundation/date_time_helper.h"

#include "platform/engine/platform/environment.h"

#include <cctype>
#include <ctime>
#include <sstream>
#include <vector>

namespace client {

DateTimeHelper::TimePoint DateTimeHelper::GetLocalDateTimeFromUTC(TimePoint utc) {
    return GetLocalDateTimeFromUTC(utc, engine::Environment::LocalZoneOffset(utc));
}

std::string DateTimeHelper::GetLocalTimeZoneAbbreviationString(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return AbbreviateZoneName(local.tm_zone ? local.tm_zone : "");
}

std::string DateTimeHelper::AbbreviateZoneName(std::string_view name) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(name)};
    for (std::string word; stream >> word;) words.push_back(word);
    // A single word such as "CET" is kept as it is. "Central European Summer Time" goes on to give
    // "CEST", and several words without a leading capital give an empty text.
    if (words.size() <= 1) return std::string(name);
    std::string abbreviation;
    for (const std::string& word : words)
        if (std::isupper(static_cast<unsigned char>(word[0]))) abbreviation += word[0];
    return abbreviation;
}

} // namespace client
