#pragma once

#include <chrono>

namespace journey {

/// How many times longer than written a test waits for a state. The limits are written for a release build on a
/// machine that also builds and runs other suites; under the sanitizers the game and the server run a few times
/// slower. A longer limit costs nothing while the state comes: it only makes a failure take longer to report.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int WaitStretch = 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr int WaitStretch = 3;
#else
inline constexpr int WaitStretch = 1;
#endif
#else
inline constexpr int WaitStretch = 1;
#endif

/// The limit for a wait written as `limit`.
template <class Rep, class Period>
constexpr std::chrono::duration<Rep, Period> Stretched(std::chrono::duration<Rep, Period> limit) {
    return limit * WaitStretch;
}

} // namespace journey
