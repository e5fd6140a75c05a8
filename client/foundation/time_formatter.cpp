/*
 * Splits a duration into minutes and a zero-padded remainder, truncating both: 65.7 gives 1 and 5,
 * so "1:05".
 */
#include "client/foundation/time_formatter.h"

namespace client {

std::string TimeFormatter::ToMinSeconds(float seconds) {
    const int minutes = static_cast<int>(seconds / 60);
    const int rest = static_cast<int>(seconds - static_cast<float>(minutes) * 60);
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

} // namespace client
