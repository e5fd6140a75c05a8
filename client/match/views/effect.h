#pragma once

#include "platform/engine/scene/component.h"

namespace client {

/// Gives a cosmetic object of the match (a cast or impact effect) its own lifetime: it plays its particles and
/// destroys its object five rendered frames plus `lifetime` seconds later, `lifetime` being raised to the longest
/// particle life and the longest sound clip it holds. A looping sound is not waited for.
class Effect : public engine::Component {
public:
    bool autoDestroy = true;
    bool setLifetimeOnAwake = true;
    float lifetime = 1; ///< Seconds; the authored value is a minimum.

    /// Plays the particles, raises `lifetime` and, with `autoDestroy`, starts the countdown.
    void SetLifetime();
    [[nodiscard]] bool CountingDown() const { return countingDown_; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    bool countingDown_ = false;
    int framesToWait_ = 0;
    float remaining_ = 0;
};

} // namespace client
