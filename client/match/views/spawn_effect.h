#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace client {

/// A respawn or revive flash in a player's colour: its renderers (at their authored opacity at the peak) fade in and
/// out once per `period` seconds of its own clock, invisible while the clock is negative, so that a caller can time the
/// peak (half a period in) to a moment such as a hero's spawn.
class SpawnEffect : public engine::Component {
public:
    float period = 1.2f; ///< Seconds.
    BOOST_DESCRIBE_CLASS(SpawnEffect, (), (period), (), ())

    /// Sets the colour and the clock and switches the effect on; once only ("Initialize has already beeen called" on
    /// a second call). Every frame before it fails with "Initialize has not been called".
    void Initialize(glm::vec4 colour, float timeSinceStartOfEffect);
    /// Moves the clock.
    void SetTime(float timeSinceStartOfEffect) { time_ = timeSinceStartOfEffect; }
    [[nodiscard]] float HowLongAfterStartingTheEffectPeaks() const { return period * 0.5f; }
    /// The opacity at a clock value: 0 before the start, then (1 - cos(t / period * 6.28)) / 2.
    [[nodiscard]] float AlphaAt(float timeSinceStartOfEffect) const;
    [[nodiscard]] float Time() const { return time_; }
    [[nodiscard]] glm::vec4 Colour() const { return colour_; }

protected:
    void Update() override;

private:
    void Apply();

    struct Part {
        engine::Handle<engine::MeshRenderer> renderer;
        float alpha = 1;
        glm::vec4 tint{1.0f};
    };

    glm::vec4 colour_{1.0f};
    std::vector<Part> authored_;
    float time_ = 0;
    bool initialized_ = false;
};

/// Destroys its object `seconds` after it starts.
class DestroyAfterComponent : public engine::Component {
public:
    float seconds = 1;
    BOOST_DESCRIBE_CLASS(DestroyAfterComponent, (), (seconds), (), ())

protected:
    void Update() override;

private:
    float elapsed_ = 0;
};

} // namespace client
