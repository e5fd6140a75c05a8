#pragma once

#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene_drawing/mesh_renderer.h"

#include <glm/glm.hpp>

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

protected:
    void OnCreate() override;
    void Update() override;

private:
    bool countingDown_ = false;
    int framesToWait_ = 0;
    float remaining_ = 0;
};

/// Fades the glow on its object (the light an impact throws on the ground: an unlit mesh) to nothing over `life`
/// seconds, then removes the glow when `killAfterLife` is set, and itself. Without a glow it logs and goes.
class LightFade : public engine::Component {
public:
    float life = 0.2f; ///< Seconds.
    bool killAfterLife = true;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::MeshRenderer> li_;
    float initIntensity_ = 0;
};

/// Gives an impact the flash of light it throws on the ground around it, `radius` metres, in `colour`.
void AddImpactLight(engine::Object& impact, float radius, glm::vec4 colour);

} // namespace client
