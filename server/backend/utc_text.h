#pragma once

#include <cstdint>
#include <string>

namespace server {

/// The Unix time `ms` (milliseconds, UTC) as ISO 8601 to the second: "2024-03-05T09:07:02Z". Stored with each
/// account.
std::string UtcSecondsText(std::int64_t ms);

/// The Unix time `ms` as ISO 8601 with milliseconds: "2024-03-05T09:07:02.042Z". Carried by chat messages and
/// notifications.
std::string UtcMillisecondsText(std::int64_t ms);

} // namespace server
