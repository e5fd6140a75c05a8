#pragma once

#include "client/modes/rules/mode_host.h"
#include "platform/engine/scene/component.h"

namespace engine {
class World;
}

namespace client {

/// Fires bursts of sparks above a point in the settings' colours until its time is up, then goes.
class FireworkSpawner final : public engine::Component {
public:
    FireworkSpawnerConfig settings;

    /// A new spawner at a world position.
    static FireworkSpawner& Instantiate(engine::World& world, glm::vec3 position,
                                        const FireworkSpawnerConfig& settings);

protected:
    void Update() override;

private:
    float age_ = 0;
    float owed_ = 0;
    int fired_ = 0;
};

} // namespace client
