#pragma once

#include "client/match/mode_host.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/scene_fwd.h"
#include "platform/engine/scene_drawing/scene_drawing_fwd.h"

#include <glm/glm.hpp>

namespace client {

/// Spawns fireworks around its object until the object is destroyed: each at a random point of the config's area
/// (turned with the main camera, never below the ground), facing the camera, at a random scale and particle speed,
/// then waits a random delay.
class FireworkSpawner final : public engine::Component {
public:
    FireworkSpawnerConfig config;

    /// A new object "Firework spawner" at a world position, spawning with `config`.
    static engine::Object& Instantiate(engine::World& world, glm::vec3 position, const FireworkSpawnerConfig& config);
    /// Plays an emitter's particles `speed` times as fast: the same paths in less time.
    static void SetSimulationSpeed(engine::ParticleEmitter& emitter, float speed);

protected:
    void Update() override;

private:
    void SpawnOne();
    engine::Object& MakeView();

    float wait_ = 0;
    int fired_ = 0;
};

} // namespace client
