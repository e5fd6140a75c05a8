#include "platform/online/backoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

/// Each wait lies between half and all of its step, the steps double from the first to the longest and stay
/// there, and a success starts them again.
TEST(Backoff, WaitsGrowToTheLongestWithJitterAndASuccessStartsThemAgain) {
    online::Backoff backoff({0.5, 5}, 7);
    const std::vector<double> steps = {0.5, 1, 2, 4, 5, 5, 5, 5};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const double wait = backoff.Failed();
            EXPECT_GE(wait, steps[i] / 2) << "failure " << i;
            EXPECT_LE(wait, steps[i]) << "failure " << i;
        }
        EXPECT_EQ(backoff.Failures(), static_cast<int>(steps.size()));
        backoff.Succeeded();
        EXPECT_EQ(backoff.Failures(), 0);
    }
}

/// A wait a server asked for is the floor of the draw, and it does not change how the later waits grow.
TEST(Backoff, AServersAskedWaitIsTheFloor) {
    online::Backoff backoff({0.5, 5}, 11);
    EXPECT_GE(backoff.Failed(3), 3);
    const double second = backoff.Failed();
    EXPECT_GE(second, 0.5);
    EXPECT_LE(second, 1);
    EXPECT_GE(backoff.Failed(30), 30) << "a server's ask may exceed the longest wait";
}

/// Clients that failed together do not come back together: the draws of different clients differ.
TEST(Backoff, ClientsThatFailedTogetherSpreadTheirReturns) {
    std::vector<double> waits;
    for (int client = 0; client < 50; ++client) {
        online::Backoff backoff;
        for (int i = 0; i < 5; ++i) static_cast<void>(backoff.Failed());
        waits.push_back(backoff.Failed());
    }
    double lowest = waits.front(), highest = waits.front();
    for (double wait : waits) {
        lowest = std::min(lowest, wait);
        highest = std::max(highest, wait);
    }
    EXPECT_GT(highest - lowest, 1.0) << "fifty returns spread over more than a second";
}

} // namespace
