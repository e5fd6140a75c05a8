#pragma once

#include <optional>

namespace sim {
struct Behavior_Health;
}

namespace client {

/// A health bar split into segments of `divisionSize` points, with an under-health bar behind it that waits
/// `underHealthFreezeTime` after damage and then drains toward the new value.
class HealthBar {
public:
    int divisionSize = 5;
    float underHealthFreezeTime = 0.4f;
    float underHealthTransitionSpeed = 60; ///< Health points per second.

    /// The current health: damage freezes the under-health bar, healing moves it up at once.
    void UpdateHealth(float health);
    /// The maximum; the segments are rebuilt only when it changed.
    void UpdateMaxHealth(float maxHealth);
    /// One frame of the under-health bar.
    void Tick(float frameTime);

    /// The maximum a health state is measured against: its own, which grows with power-ups, else its template's;
    /// 0 when it has neither.
    static float MaxOf(const sim::Behavior_Health& state);

    [[nodiscard]] float Health() const { return health_; }
    [[nodiscard]] float UnderHealth() const { return underSlider_; }
    [[nodiscard]] float Max() const { return currentMax_.value_or(0); }
    /// Whole segment markers and the width (0 to 1) of the last segment.
    [[nodiscard]] int Markers() const { return markers_; }
    [[nodiscard]] float LastSegmentWidth() const { return lastWidth_; }
    [[nodiscard]] int Rebuilds() const { return rebuilds_; }

private:
    void SetHealthDivisions(float maxHealth);

    float health_ = 0;
    float underSlider_ = 0;
    float underHealthTargetValue_ = 0;
    float underHealthValue_ = 0;
    float timeToHealthTransition_ = 0;
    std::optional<float> currentMax_;
    int markers_ = 0;
    float lastWidth_ = 0;
    int rebuilds_ = 0;
};

} // namespace client
