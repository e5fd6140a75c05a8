#include "client/match/views/effect.h"

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/graphics/particle_emitter.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {

void Effect::OnCreate() {
    if (setLifetimeOnAwake) SetLifetime();
}

void Effect::SetLifetime() {
    for (engine::ParticleEmitter* particles : GetObject().GetComponentsInChildren<engine::ParticleEmitter>()) {
        particles->Play();
        lifetime = std::max(lifetime, particles->settings.lifetimeMax);
    }
    for (engine::SoundSource* sound : GetObject().GetComponentsInChildren<engine::SoundSource>())
        if (sound->loop)
            engine::Logger::Warn(GetObject().Name() + " has a looping sound, which will not be waited for");
    if (!std::isfinite(lifetime) || lifetime < 0) lifetime = 0;
    if (!autoDestroy) return;
    countingDown_ = true;
    framesToWait_ = 5;
    remaining_ = lifetime;
}

void Effect::Update() {
    if (!countingDown_) return;
    if (framesToWait_ > 0) {
        --framesToWait_;
        return;
    }
    remaining_ -= GetWorld().Clock().deltaTime;
    if (remaining_ <= 0) GetWorld().Destroy(GetObject());
}

} // namespace client
