/*
 * Runs a firework spawner in a bare world and counts the particle emitters it leaves there, while
 * it lives and after it is destroyed. A second case needs no spawner object: it calls the static
 * speed change on a hand-built emitter and compares the settings before and after.
 */
#include "client/modes/end/firework_spawner.h"
#include "platform/engine/scene_drawing/particle_emitter.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Fireworks, KeepSpawningAboveTheGroundUntilTheSpawnerGoes) {
    engine::World world;
    client::FireworkSpawnerConfig config;
    config.fireworkDelayRange = {0.1f, 0.1f};
    config.spawnAreaSize = {4, 6, 4};
    engine::Object& spawner = client::FireworkSpawner::Instantiate(world, {0, -2, 0}, config);
    EXPECT_EQ(spawner.Name(), "Firework spawner");
    // 60 frames of 0.05 s make 3 s, or about 30 fireworks at one per 0.1 s; the bound of 25 leaves
    // slack for the start.
    for (int i = 0; i < 60; ++i) world.RunFrame(0.05f);
    const auto fireworks = world.FindAll<engine::ParticleEmitter>();
    EXPECT_GE(fireworks.size(), 25u) << "one every 0.1 s";
    for (const engine::ParticleEmitter* firework : fireworks)
        EXPECT_GE(firework->GetObject().Position().y, 0.0f) << "raised to the ground when the area reaches below it";

    world.Destroy(spawner);
    world.RunFrame(0.05f);
    // Counted after the frame that follows Destroy, so whatever that frame still adds or removes
    // is already in the baseline.
    const std::size_t before = world.FindAll<engine::ParticleEmitter>().size();
    for (int i = 0; i < 10; ++i) world.RunFrame(0.05f);
    EXPECT_EQ(world.FindAll<engine::ParticleEmitter>().size(), before) << "no new ones, and the last still play";
}

TEST(Fireworks, ASpeedPlaysTheSamePathInLessTime) {
    engine::World world;
    auto& emitter = world.CreateObject("burst").AddComponent<engine::ParticleEmitter>();
    emitter.settings.velocityMax = {2, 4, 2};
    emitter.settings.acceleration = {0, -3, 0};
    emitter.settings.lifetimeMax = 1.2f;
    // At speed s velocity grows by s, acceleration by s squared, and lifetime shrinks by s. With s
    // = 2, velocity 4 becomes 8, acceleration -3 becomes -12 and 1.2 s becomes 0.6 s, so every
    // point of the path is reached in half the time.
    client::FireworkSpawner::SetSimulationSpeed(emitter, 2);
    EXPECT_EQ(emitter.settings.velocityMax, glm::vec3(4, 8, 4));
    EXPECT_EQ(emitter.settings.acceleration, glm::vec3(0, -12, 0));
    EXPECT_FLOAT_EQ(emitter.settings.lifetimeMax, 0.6f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity()}) {
        client::FireworkSpawner::SetSimulationSpeed(emitter, bad);
        EXPECT_FLOAT_EQ(emitter.settings.lifetimeMax, 0.6f) << bad;
    }
}

} // namespace
