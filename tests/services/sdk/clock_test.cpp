/*
 * Pins the UTC timestamp format down to milliseconds, including a time before 1970, which must
 * round down and not towards zero.
 */
#include "platform/sdk/clock.h"

#include <gtest/gtest.h>

using namespace sdk;

TEST(Clock, FormatsUtcTimestampsWithMilliseconds) {
    using namespace std::chrono;
    const auto time = sys_days{year{2024} / 3 / 5} + hours{9} + minutes{7} + seconds{2} + milliseconds{42};
    EXPECT_EQ(FormatUtcTimestamp(time), "2024-03-05T09:07:02.042Z");
    EXPECT_EQ(FormatUtcTimestamp(system_clock::time_point{} - milliseconds{1}), "1969-12-31T23:59:59.999Z");
}
