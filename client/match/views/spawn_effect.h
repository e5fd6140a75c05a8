#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/scene_drawing/particle_emitter.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <vector>

namespace client {

/// A respawn or revive flash in a player's colour: a wall of light whose program reads the clock as
/// "timeSinceShaderStart", and floor marks, all tinted through "runtimeTint" with an opacity that rises and falls
/// once per `period` seconds of the effect's own clock and is 0 while the clock is negative. A caller times the
/// peak (half a period in) to a moment such as a hero's spawn. The particle emitters of the effect burst in the
/// player's colour at the peak, not when they are made.
class SpawnEffect : public engine::Component {
public:
    /// The renderer of the wall program, and the floor marks. Both left unset, `Initialize` takes the first
    /// spawn-wall renderer of the object as the wall and every other renderer as floor.
    engine::Handle<engine::MeshRenderer> wall;
    std::vector<engine::Handle<engine::MeshRenderer>> floor;
    float period = 1.2f; ///< Seconds.

    /// Sets the colour and the clock and switches the effect on; once only ("Initialize has already beeen called" on
    /// a second call). Every frame before it fails with "Initialize has not been called".
    void Initialize(glm::vec4 colour, float timeSinceStartOfEffect);
    /// Moves the clock.
    void SetTime(float timeSinceStartOfEffect);
    [[nodiscard]] float HowLongAfterStartingTheEffectPeaks() const { return period * 0.5f; }
    /// The opacity at a clock value: 0 before the start, then (1 - cos(t / period * 6.28)) / 2.
    [[nodiscard]] float AlphaAt(float timeSinceStartOfEffect) const;
    [[nodiscard]] float Time() const { return timeSinceStartOfEffect_; }
    [[nodiscard]] glm::vec4 Colour() const { return color_; }

    BOOST_DESCRIBE_CLASS(SpawnEffect, (), (wall, floor, period), (), ())

protected:
    void Update() override;

private:
    void FindParts();
    void SetTint(float alpha);
    /// Takes the emitters' bursts for the peak and gives them the colour.
    void HoldBursts();

    struct Burst {
        engine::Handle<engine::ParticleEmitter> emitter;
        int count = 0;
    };
    std::vector<Burst> bursts_;
    bool burst_ = false;

    glm::vec4 color_{1.0f};
    float timeSinceStartOfEffect_ = 0;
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
