/*
 * Ends short-lived visuals of the match. An effect plays its particles, waits a few updates and
 * then counts its lifetime down in seconds before destroying its object. An impact light is a
 * flat, unlit disc parented to the impact, whose alpha a second component lowers to zero before
 * removing itself.
 */
#include "client/match/views/effect.h"

#include "platform/engine/audio/sound_source.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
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
        // The authored value is a floor: with 1 authored and emitters of 0.5 and 2.5, lifetime
        // becomes 2.5.
        lifetime = std::max(lifetime, particles->settings.lifetimeMax);
    }
    for (engine::SoundSource* sound : GetObject().GetComponentsInChildren<engine::SoundSource>())
        if (sound->loop)
            engine::Logger::Warn(GetObject().Name() + " has a looping sound, which will not be waited for");
    // An infinite or NaN lifetime would never count down to zero, so it becomes 0 and the object
    // goes right after the waiting frames.
    if (!std::isfinite(lifetime) || lifetime < 0) lifetime = 0;
    if (!autoDestroy) return;
    // Calling SetLifetime again restarts both the frame wait and the seconds.
    countingDown_ = true;
    framesToWait_ = 5;
    remaining_ = lifetime;
}

void Effect::Update() {
    if (!countingDown_) return;
    if (framesToWait_ > 0) {
        // Time passing during these five updates is not taken from remaining_.
        --framesToWait_;
        return;
    }
    remaining_ -= GetWorld().Clock().deltaTime;
    if (remaining_ <= 0) GetWorld().Destroy(GetObject());
}

void LightFade::Start() {
    li_ = GetObject().GetComponent<engine::MeshRenderer>();
    if (li_.Get() == nullptr) {
        engine::Logger::Warn("No light object found on " + GetObject().Name());
        Destroy();
        return;
    }
    initIntensity_ = li_.Get()->properties.alpha;
}

void LightFade::Update() {
    engine::MeshRenderer* light = li_.Get();
    if (light == nullptr) {
        Destroy();
        return;
    }
    // The step is a share of the starting alpha, which makes the fade linear: from 0.55 over 0.25
    // seconds, a frame of 0.05 seconds takes off 0.11. A life of zero or less takes everything in
    // one step.
    const float step = life > 0 ? initIntensity_ * GetWorld().Clock().deltaTime / life : initIntensity_;
    light->properties.alpha -= step;
    if (light->properties.alpha > 0) return;
    light->properties.alpha = 0;
    if (killAfterLife) light->Destroy();
    // With the handle cleared, the next Update finds no light and removes this component, whether
    // or not the light itself was destroyed.
    li_ = nullptr;
}

void AddImpactLight(engine::Object& impact, float radius, glm::vec4 colour) {
    engine::Object& glow = impact.GetWorld().CreateObject("Light", &impact);
    glow.local.position = {0, 0.04f, 0};
    auto& light = glow.AddComponent<engine::MeshRenderer>();
    engine::SolidPart disc;
    disc.kind = engine::SolidKind::Cylinder;
    // The size is a full width, so a radius of 1.5 gives a disc 3 across.
    disc.size = {radius * 2, 0.01f, radius * 2};
    disc.segments = 24;
    light.parts = {disc};
    light.material.shading = engine::Shading::Unlit;
    light.material.transparent = true;
    light.material.colour = {colour.x, colour.y, colour.z, 1};
    // LightFade fades this alpha, not the material's, and takes it as its starting intensity.
    light.properties.alpha = 0.55f;
    glow.AddComponent<LightFade>().life = 0.25f;
}

} // namespace client
