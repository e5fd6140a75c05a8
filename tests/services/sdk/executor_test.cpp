/*
 * Checks that FrameExecutor holds posted tasks until RunPending and runs them in order, and that
 * FormatUtcTimestamp pads and rounds correctly.
 */
#include "platform/sdk/clock.h"
#include "platform/sdk/executor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace sdk;

TEST(FrameExecutor, RunsTasksPostedBeforeTheFrameAndKeepsLaterOnesForTheNext) {
    FrameExecutor executor;
    std::vector<int> ran;
    // The inner task is posted while the queue is running and must wait for the next call;
    // otherwise a task that posts itself again would never let the frame end.
    executor.Post([&] {
        ran.push_back(1);
        executor.Post([&] { ran.push_back(3); });
    });
    executor.Post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(executor.RunPending(), 2u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(executor.RunPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST(FrameExecutor, AFailingTaskDoesNotLoseTheOnesBehindIt) {
    FrameExecutor executor;
    std::vector<int> ran;
    executor.Post([] { throw std::runtime_error("broken"); });
    executor.Post([&] { ran.push_back(1); });
    // The exception reaches the caller, but only the failed task is used up. The one behind it
    // runs in the next call, ahead of the task posted later.
    EXPECT_THROW(executor.RunPending(), std::runtime_error);
    executor.Post([&] { ran.push_back(2); });
    executor.RunPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(Clock, FormatsUtcTimestampsWithMilliseconds) {
    using namespace std::chrono;
    const auto time = sys_days{year{2024} / 3 / 5} + hours{9} + minutes{7} + seconds{2} + milliseconds{42};
    EXPECT_EQ(FormatUtcTimestamp(time), "2024-03-05T09:07:02.042Z");
    EXPECT_EQ(FormatUtcTimestamp(system_clock::time_point{} - milliseconds{1}), "1969-12-31T23:59:59.999Z");
}
