#include "client/modes/end/firework_spawner.h"

#include "platform/engine/graphics/particle_emitter.h"
#include "platform/engine/world.h"

#include <algorithm>

namespace client {

FireworkSpawner& FireworkSpawner::Instantiate(engine::World& world, glm::vec3 position,
                                              const FireworkSpawnerConfig& settings) {
    engine::Object& object = world.CreateObject("Fireworks");
    object.SetPosition(position);
    auto& spawner = object.AddComponent<FireworkSpawner>();
    spawner.settings = settings;
    return spawner;
}

void FireworkSpawner::Update() {
    const float dt = GetWorld().Clock().deltaTime;
    age_ += dt;
    if (age_ >= settings.seconds) {
        GetWorld().Destroy(GetObject());
        return;
    }
    owed_ += dt * std::max(settings.burstsPerSecond, 0.0f);
    while (owed_ >= 1) {
        owed_ -= 1;
        engine::Object& burst = GetWorld().CreateObject("Burst", &GetObject());
        engine::Random& random = GetWorld().GetRandom();
        burst.local.position = {random.Range(-2.0f, 2.0f), settings.height + random.Range(-1.0f, 1.0f),
                                random.Range(-2.0f, 2.0f)};
        auto& emitter = burst.AddComponent<engine::ParticleEmitter>();
        const glm::vec4 colour = settings.colors.empty()
                                     ? glm::vec4(1, 0.85f, 0.3f, 1)
                                     : settings.colors[static_cast<std::size_t>(fired_) % settings.colors.size()];
        ++fired_;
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
        emitter.seed = fired_;
    }
}

} // namespace client
