#pragma once

#include <string>

namespace client {

class TimeFormatter {
public:
    /// Whole minutes and seconds of `seconds` (not negative) as "m:ss": 59.9 gives "0:59", 125 gives "2:05".
    static std::string ToMinSeconds(float seconds);
};

} // namespace client
