#include "client/match/views/health_bar.h"

#include <gtest/gtest.h>

#include <tuple>

namespace match_test {
namespace {

TEST(HealthBar, SegmentsOfFivePointsAndAPartialLastOne) {
    for (auto [max, markers, last] :
         {std::tuple{100.0f, 19, 1.0f}, {102.0f, 20, 0.4f}, {5.0f, 0, 1.0f}, {3.0f, 0, 0.6f}, {0.0f, 0, 0.0f}}) {
        client::HealthBar bar;
        bar.UpdateMaxHealth(max);
        EXPECT_EQ(bar.Markers(), markers) << max;
        EXPECT_NEAR(bar.LastSegmentWidth(), last, 1e-5) << max;
    }
    client::HealthBar bar;
    bar.UpdateMaxHealth(102);
    bar.UpdateMaxHealth(102);
    EXPECT_EQ(bar.Rebuilds(), 1) << "rebuilt only when the maximum changes";
}

TEST(HealthBar, TheUnderBarWaitsAfterDamageThenDrains) {
    client::HealthBar bar;
    bar.underHealthFreezeTime = 0.5f;
    bar.underHealthTransitionSpeed = 40;
    bar.UpdateHealth(100);
    EXPECT_EQ(bar.UnderHealth(), 100) << "healing moves the under bar at once";
    bar.Tick(10);
    bar.UpdateHealth(60);
    EXPECT_EQ(bar.Health(), 60);
    bar.Tick(0.4f);
    EXPECT_EQ(bar.UnderHealth(), 100) << "frozen";
    bar.Tick(0.2f);
    EXPECT_NEAR(bar.UnderHealth(), 92, 1e-4) << "then drains at the transition speed";
    bar.Tick(5);
    EXPECT_EQ(bar.UnderHealth(), 60) << "never past the new value";
}

} // namespace
} // namespace match_test
