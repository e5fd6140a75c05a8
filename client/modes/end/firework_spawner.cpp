/*
 * Fires one burst after another around an object, with a random pause between them. Update counts
 * the pause down and calls SpawnOne, which picks a point, a scale and a speed, gets a view from
 * MakeView, places it and then rescales the speed of its emitters. The view comes from the
 * config's callback if there is one, otherwise it is a plain particle burst built here. The count
 * of fired bursts picks the colour and seed of the built-in ones.
 */
#include "client/modes/end/firework_spawner.h"

#include "client/match/views/spawn_effect.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

/// Uniform in [a, b] whichever order the range is written in; a non-finite bound gives the other one.
float Between(engine::Random& random, glm::vec2 range) {
    // For example, an infinite first bound with 2 as the second gives 2, and two non-finite bounds
    // give 0.
    if (!std::isfinite(range.x)) range.x = std::isfinite(range.y) ? range.y : 0;
    if (!std::isfinite(range.y)) range.y = range.x;
    return random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

} // namespace

engine::Object& FireworkSpawner::Instantiate(engine::World& world, glm::vec3 position,
                                             const FireworkSpawnerConfig& config) {
    engine::Object& object = world.CreateObject("Firework spawner");
    object.SetPosition(position);
    object.AddComponent<FireworkSpawner>().config = config;
    return object;
}

void FireworkSpawner::SetSimulationSpeed(engine::ParticleEmitter& emitter, float speed) {
    // Written as a negation so that NaN is refused too; zero would divide the lifetimes below.
    if (!(speed > 0) || !std::isfinite(speed)) return;
    engine::ParticleSettings& settings = emitter.settings;
    settings.velocityMin *= speed;
    settings.velocityMax *= speed;
    // Time shrinks by the factor, so velocity grows by it and acceleration by its square to cover
    // the same distance. At speed 2 a velocity of 5 becomes 10, an acceleration of -3 becomes -12
    // and a lifetime of 1.2 becomes 0.6.
    settings.acceleration *= speed * speed;
    settings.drag *= speed;
    settings.lifetimeMin /= speed;
    settings.lifetimeMax /= speed;
    emitter.rate *= speed;
}

void FireworkSpawner::Update() {
    wait_ -= GetWorld().Clock().deltaTime;
    // The wait starts at 0, so the first firework comes with the first Update. One Update fires at
    // most one, however long the frame was.
    if (wait_ > 0) return;
    SpawnOne();
    wait_ = Between(GetWorld().GetRandom(), config.fireworkDelayRange);
}

void FireworkSpawner::SpawnOne() {
    engine::Random& random = GetWorld().GetRandom();
    const glm::vec3 half = glm::abs(config.spawnAreaSize) / 2.0f;
    glm::vec3 offset{random.Range(-half.x, half.x), random.Range(-half.y, half.y), random.Range(-half.z, half.z)};
    const engine::SceneCamera* camera = engine::SceneCamera::Main(GetWorld());
    glm::vec3 facing{0, 0, 1};
    if (camera != nullptr) {
        const glm::quat turn = camera->GetObject().Rotation();
        offset = turn * offset;
        const glm::vec3 forward = turn * glm::vec3(0, 0, 1);
        // A camera looking straight up or down has no horizontal direction to normalise, so the
        // default facing stays.
        if (glm::length(glm::vec2(forward.x, forward.z)) > 1e-4f)
            facing = glm::normalize(glm::vec3(forward.x, 0, forward.z));
    }
    glm::vec3 point = GetObject().Position() + offset;
    // Applied after the turn, because a tilted camera can swing the offset below height 0.
    point.y = std::max(point.y, 0.0f);
    const float scale = Between(random, config.fireworkScaleRange);
    const float speed = Between(random, config.fireworkSpeedRange);

    engine::Object& firework = MakeView();
    firework.SetPosition(point);
    firework.SetRotation(glm::quatLookAtLH(facing, glm::vec3(0, 1, 0)));
    firework.local.scale = glm::vec3(scale);
    for (engine::ParticleEmitter* emitter : firework.GetComponentsInChildren<engine::ParticleEmitter>(true))
        SetSimulationSpeed(*emitter, speed);
    // Counted after MakeView has used the old value, so the first burst takes colour 0 and seed 1.
    // With three colours the fourth burst has 3 % 3 = 0 and starts over.
    ++fired_;
}

engine::Object& FireworkSpawner::MakeView() {
    if (config.view) return config.view(GetWorld());
    engine::Object& burst = GetWorld().CreateObject("Firework");
    auto& emitter = burst.AddComponent<engine::ParticleEmitter>();
    const glm::vec4 colour = config.colors.empty()
                                 ? glm::vec4(1, 0.85f, 0.3f, 1)
                                 : config.colors[static_cast<std::size_t>(fired_) % config.colors.size()];
    emitter.settings.colourStart = colour;
    emitter.settings.colourEnd = glm::vec4(colour.x, colour.y, colour.z, 0);
    emitter.settings.velocityMin = {-5, -5, -5};
    emitter.settings.velocityMax = {5, 5, 5};
    emitter.settings.acceleration = {0, -3, 0};
    emitter.settings.drag = 1.5f;
    emitter.settings.sizeStart = 0.35f;
    emitter.settings.lifetimeMin = 0.6f;
    emitter.settings.lifetimeMax = 1.2f;
    emitter.rate = 0;
    emitter.burst = 60;
    emitter.seed = fired_ + 1;
    // A burst is spent once its sparks are: it goes after the longest can live at the slowest speed.
    burst.AddComponent<DestroyAfterComponent>().seconds = 5;
    return burst;
}

} // namespace client
