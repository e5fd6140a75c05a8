#include "client/match/views/spawn_effect.h"

#include "platform/engine/graphics/mesh_renderer.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <cmath>
#include <stdexcept>

namespace client {

void SpawnEffect::Initialize(glm::vec4 colour, float timeSinceStartOfEffect) {
    if (initialized_) throw std::logic_error("Initialize has already beeen called");
    initialized_ = true;
    // A template may hold the effect switched off until its owner times it.
    SetEnabled(true);
    colour_ = colour;
    time_ = std::isfinite(timeSinceStartOfEffect) ? timeSinceStartOfEffect : 0.0f;
    // The authored opacity and colour of each part are the peak of the flash.
    for (engine::MeshRenderer* renderer : GetObject().GetComponentsInChildren<engine::MeshRenderer>())
        authored_.push_back({renderer, renderer->properties.alpha, renderer->properties.tint});
    Apply();
}

float SpawnEffect::AlphaAt(float t) const {
    if (!(t >= 0) || !(period > 0)) return 0;
    return (1 - std::cos(t / period * 6.28f)) / 2;
}

void SpawnEffect::Update() {
    if (!initialized_) throw std::logic_error("Initialize has not been called");
    time_ += GetWorld().Clock().deltaTime;
    Apply();
}

void SpawnEffect::Apply() {
    const float alpha = AlphaAt(time_);
    for (const Part& part : authored_) {
        engine::MeshRenderer* renderer = part.renderer.Get();
        if (renderer == nullptr) continue;
        renderer->properties.tint = part.tint * glm::vec4(glm::vec3(colour_), 1);
        renderer->properties.alpha = part.alpha * alpha;
    }
}

void DestroyAfterComponent::Update() {
    elapsed_ += GetWorld().Clock().deltaTime;
    if (seconds <= elapsed_) GetWorld().Destroy(GetObject());
}

} // namespace client
