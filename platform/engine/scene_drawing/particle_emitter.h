#pragma once

#include "platform/engine/gpu/particle_system.h"
#include "platform/engine/scene_drawing/drawable.h"
#include "platform/engine/scene_drawing/render_fields.h"

#include <boost/describe.hpp>

#include <memory>

namespace engine {

/// Births particles at its object: a steady `rate` while playing and a `burst` when it starts. The particles
/// live in world space, so they stay behind when the object moves, and step on the scaled frame time.
/// `settings` and `seed` are read when the first particles are born.
class ParticleEmitter : public Drawable {
public:
    ParticleSettings settings;
    float rate = 10;  ///< Particles a second while playing.
    int burst = 0;    ///< Particles born at once on start.
    float radius = 0; ///< Metres around the object that births scatter over.
    ParticleBlend blend = ParticleBlend::Alpha;
    bool playing = true;
    int seed = 1;

    /// Births `count` particles now.
    void Emit(int count);
    void Play() { playing = true; }
    void Stop() { playing = false; }
    /// Removes every live particle.
    void Clear();
    /// The live particles (none before the first update).
    const ParticleSystem* System() const { return system_.get(); }
    void Submit(Renderer& renderer) override;

    BOOST_DESCRIBE_CLASS(ParticleEmitter, (), (settings, rate, burst, radius, blend, playing, seed, Play, Stop, Clear),
                         (), ())

protected:
    void Start() override;
    void Update() override;

private:
    ParticleSystem& Made();

    std::unique_ptr<ParticleSystem> system_;
    float owed_ = 0;
};

} // namespace engine
