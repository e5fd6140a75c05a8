#include "client/match/controls/circle_pad_input.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/world.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace {

/// A pull on the pad must aim at what the player sees in that direction: the ground point the pad's direction
/// leads to has to appear on the screen on the same side of the hero as the finger moved.
TEST(TouchAim, APullAimsWhereThePictureShowsItForEveryYawOfTheRig) {
    for (const float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
        engine::World world;
        engine::Object& eye = world.CreateObject("Main Camera");
        auto& camera = eye.AddComponent<engine::SceneCamera>();
        camera.projection = engine::Projection::Orthographic;
        camera.orthographicHeight = 12;
        // Tilted down toward the ground as the match's game camera is, turned by the rig's yaw.
        eye.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
        const glm::vec3 hero{0, 0, 0};
        eye.SetPosition(hero - eye.Forward() * 20.0f);
        const glm::vec2 viewport{1280, 720};
        const std::optional<glm::vec3> heroOnScreen = camera.WorldToScreen(hero, viewport);
        if (!heroOnScreen) {
            ADD_FAILURE() << "the hero is behind the camera at yaw " << yaw;
            continue;
        }
        for (const auto& [pull, name] : {std::pair{glm::vec2(-1, 0), "left"},
                                         {glm::vec2(1, 0), "right"},
                                         {glm::vec2(0, 1), "up"},
                                         {glm::vec2(0, -1), "down"}}) {
            const glm::vec2 ground = client::CirclePadInput::WorldCoordinates(world, pull);
            const std::optional<glm::vec3> aimed =
                camera.WorldToScreen(hero + glm::vec3(ground.x, 0, ground.y) * 3.0f, viewport);
            if (!aimed) {
                ADD_FAILURE() << name << " leads behind the camera at yaw " << yaw;
                continue;
            }
            // Screen pixels run from the top left with y downward.
            const glm::vec2 seen{aimed->x - heroOnScreen->x, heroOnScreen->y - aimed->y};
            EXPECT_GT(glm::dot(glm::normalize(seen), pull), 0.99f) << name << " at yaw " << yaw;
            EXPECT_NEAR(glm::length(ground), 1.0f, 1e-4f) << name << " at yaw " << yaw;
        }
    }
}

} // namespace
