#pragma once

#include <chrono>

namespace journey {

/// How many times longer than written a test waits for a state. The limits are written for a release build on a
/// machine with a core for each of the test's programs; under the sanitizers the game and the server run a few
/// times slower. A longer limit costs nothing while the state comes: it only makes a failure take longer to report.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int BuildStretch = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int BuildStretch = 3;
#else
inline constexpr int BuildStretch = 1;
#endif
#else
inline constexpr int BuildStretch = 1;
#endif

/// How much busier than its cores the machine is now (its load average over the last minute per core), at least 1
/// and at most 4: a game drawn in software on a machine that also builds and runs other suites may draw only a few
/// frames a second.
double LoadStretch();

/// The limit for a wait written as `limit`, stretched for the build and for the machine's load when it starts.
std::chrono::milliseconds Stretched(std::chrono::milliseconds limit);

} // namespace journey
