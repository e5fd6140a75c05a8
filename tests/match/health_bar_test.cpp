#include "client/match/views/health_bar.h"
#include "sim/state/entities.h"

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

TEST(HealthBar, AFreshBarStaysFullUntilHit) {
    // A hero seen for the first time reads full at once; the under bar must not start from empty and climb.
    client::HealthBar bar;
    bar.UpdateMaxHealth(100);
    bar.UpdateHealth(100);
    for (int frame = 0; frame < 3; ++frame) bar.Tick(1.0f / 60);
    EXPECT_EQ(bar.UnderHealth(), 100);
    bar.UpdateHealth(70);
    bar.Tick(1.0f / 60);
    EXPECT_EQ(bar.UnderHealth(), 100) << "the lost part shows while frozen";
    bar.Tick(5);
    EXPECT_EQ(bar.UnderHealth(), 70);
}

TEST(HealthBar, MeasuresAgainstTheStatesOwnMaximum) {
    // The state's maximum grows with power-ups; a bar against the authored maximum would overflow or, for a hero
    // whose state names no template, fall back to a guess.
    for (auto [own, expected] : {std::pair{100.0, 100.0f}, {140.0, 140.0f}, {0.0, 0.0f}}) {
        sim::Behavior_Health state{};
        state.Fields.max = kit::FP::FromDouble(own);
        EXPECT_NEAR(client::HealthBar::MaxOf(state), expected, 1e-3) << own;
    }
}

} // namespace
} // namespace match_test
