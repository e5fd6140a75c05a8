/*
 * Asks the C library for the local offset at the given moment, so daylight saving counts when it
 * applies then.
 */
#include "platform/engine/platform/environment.h"

#include <ctime>

namespace engine {

std::chrono::minutes Environment::LocalZoneOffset(TimePoint time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

} // namespace engine
