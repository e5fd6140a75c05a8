/*
 * Runs a particle system that is made on demand: `Start` births the burst, `Update` steps the live
 * particles and then births the steady share, and `Submit` draws whatever is alive.
 */
#include "platform/engine/scene_drawing/particle_emitter.h"

#include "platform/engine/gpu/renderer.h"
#include "platform/engine/world.h"

#include <cmath>

namespace engine {

ParticleSystem& ParticleEmitter::Made() {
    if (!system_) system_ = std::make_unique<ParticleSystem>(settings, static_cast<std::uint32_t>(seed));
    return *system_;
}

void ParticleEmitter::Emit(int count) {
    if (count > 0) Made().Emit(count, GetObject().Position(), radius);
}

void ParticleEmitter::Clear() {
    if (system_) system_->Clear();
}

void ParticleEmitter::Start() {
    Emit(burst);
}

void ParticleEmitter::Update() {
    const float seconds = GetWorld().Clock().deltaTime;
    ParticleSystem& system = Made();
    // Stepping comes before the `playing` check, so particles already born live on after a stop.
    system.Update(seconds);
    if (!playing) return;
    // Fractions carry over between frames: a rate of 10 at 0.05 s owes 0.5, so one particle is
    // born every other frame.
    owed_ += rate * seconds;
    const float whole = std::floor(owed_);
    owed_ -= whole;
    Emit(static_cast<int>(whole));
}

void ParticleEmitter::Submit(Renderer& renderer) {
    if (system_ && !system_->Particles().empty()) renderer.DrawParticles(*system_, blend);
}

} // namespace engine
