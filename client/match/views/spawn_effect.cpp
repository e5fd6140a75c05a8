/*
 * Plays a timed spawn effect in a given colour. Initialize has to run exactly once and before the
 * first Update, as both throw otherwise; it finds the renderers, makes them transparent and holds
 * back the particle bursts. Each Update then advances the time, feeds it to the wall's shader and
 * the tint, and releases the bursts once at the peak. DestroyAfterComponent is a separate timer
 * that removes its object.
 */
#include "client/match/views/spawn_effect.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"
#include "platform/engine/world.h"

#include <cmath>
#include <stdexcept>

namespace client {

void SpawnEffect::Initialize(glm::vec4 colour, float timeSinceStartOfEffect) {
    if (initialized_) throw std::logic_error("Initialize has already beeen called");
    initialized_ = true;
    // A template may hold the effect switched off until its owner times it.
    SetEnabled(true);
    color_ = colour;
    timeSinceStartOfEffect_ = std::isfinite(timeSinceStartOfEffect) ? timeSinceStartOfEffect : 0.0f;
    // Parts that are already set are kept; the search runs only when there is neither a wall nor a
    // floor.
    if (wall.Get() == nullptr && floor.empty()) FindParts();
    if (engine::MeshRenderer* renderer = wall.Get())
        renderer->properties.inputs.SetFloat(engine::inputs::ShaderTime, -1);
    SetTint(0);
    HoldBursts();
}

void SpawnEffect::HoldBursts() {
    const glm::vec3 colour(color_);
    for (engine::ParticleEmitter* emitter : GetObject().GetComponentsInChildren<engine::ParticleEmitter>(true)) {
        // Sparks a little lighter than the player's colour read as light; they fade out in the colour itself.
        emitter->settings.colourStart = glm::vec4(glm::mix(colour, glm::vec3(1), 0.35f), 1);
        emitter->settings.colourEnd = glm::vec4(colour, 0);
        bursts_.push_back({emitter, emitter->burst});
        // The count now lives in bursts_, so the emitter has no burst of its own left and Update
        // decides when it comes.
        emitter->burst = 0;
    }
}

void SpawnEffect::FindParts() {
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        // Only the first renderer with Spawn shading becomes the wall; a second one joins the
        // floor.
        if (wall.Get() == nullptr && renderer->material.shading == engine::Shading::Spawn) {
            wall = renderer;
        } else {
            floor.emplace_back(renderer);
        }
    }
}

void SpawnEffect::SetTime(float timeSinceStartOfEffect) {
    if (std::isfinite(timeSinceStartOfEffect)) timeSinceStartOfEffect_ = timeSinceStartOfEffect;
}

float SpawnEffect::AlphaAt(float t) const {
    // Written as negations so that NaN gives 0 as well.
    if (!(t >= 0) || !(period > 0)) return 0;
    // A raised cosine that repeats every period, with 6.28 for a full turn. With a period of 2 it
    // is 0 at t = 0, about 0.5 at 0.5, 1 at 1 and back to about 0 at 2.
    return (1 - std::cos(t / period * 6.28f)) / 2;
}

void SpawnEffect::Update() {
    if (!initialized_) throw std::logic_error("Initialize has not been called");
    timeSinceStartOfEffect_ += GetWorld().Clock().deltaTime;
    if (engine::MeshRenderer* renderer = wall.Get())
        renderer->properties.inputs.SetFloat(engine::inputs::ShaderTime, timeSinceStartOfEffect_);
    SetTint(AlphaAt(timeSinceStartOfEffect_));
    // The flag is not reset, so moving the time back with SetTime does not bring a second burst.
    if (burst_ || timeSinceStartOfEffect_ < HowLongAfterStartingTheEffectPeaks()) return;
    burst_ = true;
    for (const Burst& burst : bursts_)
        if (engine::ParticleEmitter* emitter = burst.emitter.Get(); emitter != nullptr && burst.count > 0)
            emitter->Emit(burst.count);
}

void SpawnEffect::SetTint(float alpha) {
    // The fade replaces the alpha of the colour given to Initialize, which has no effect here.
    const glm::vec4 tint(glm::vec3(color_), alpha);
    if (engine::MeshRenderer* renderer = wall.Get())
        renderer->properties.inputs.SetColour(engine::inputs::RuntimeTint, tint);
    for (auto& handle : floor)
        if (engine::MeshRenderer* renderer = handle.Get())
            renderer->properties.inputs.SetColour(engine::inputs::RuntimeTint, tint);
}

void DestroyAfterComponent::Update() {
    elapsed_ += GetWorld().Clock().deltaTime;
    // With seconds at 0 the object goes in the first update.
    if (seconds <= elapsed_) GetWorld().Destroy(GetObject());
}

} // namespace client
