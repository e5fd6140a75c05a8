/*
 * Checks that WorldToScreen and ScreenToWorldRay undo each other, and pins the screen's
 * conventions: pixels with y downward, the view target at the centre, and an empty result for
 * points behind the camera.
 */
#include "platform/engine/gpu/camera.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace engine;

TEST(Camera, ScreenAndWorldRoundTrip) {
    const glm::vec2 viewport{1280, 720};
    for (Camera camera : {Camera::Perspective(40), Camera::Orthographic(12)}) {
        camera.LookAt({0, 14, 9}, {0, 0, 0});
        for (const glm::vec3 point : {glm::vec3{0, 0, 0}, {3, 0, -2}, {-4, 1.5f, 1}}) {
            const auto screen = camera.WorldToScreen(point, viewport);
            if (!screen) FAIL() << "screen is empty";
            const Ray ray = camera.ScreenToWorldRay({screen->x, screen->y}, viewport);
            const glm::vec3 toPoint = point - ray.origin;
            // The cross product's length grows with the distance to the point, so the limit does
            // too: at 10 units it is 0.01. It also vanishes for a ray pointing the opposite way,
            // which the dot product below rules out.
            EXPECT_LT(glm::length(glm::cross(toPoint, ray.direction)), 1e-3f * glm::length(toPoint));
            EXPECT_GT(glm::dot(toPoint, ray.direction), 0);
        }
    }
}

TEST(Camera, CentreOfTheScreenLooksAtTheTarget) {
    Camera camera = Camera::Perspective(40);
    camera.LookAt({0, 10, 6}, {2, 0, 1});
    const auto ground = camera.ScreenToWorldRay({640, 360}, {1280, 720}).IntersectPlane({0, 0, 0}, {0, 1, 0});
    if (!ground) FAIL() << "ground is empty";
    EXPECT_NEAR(ground->x, 2, 1e-3f);
    EXPECT_NEAR(ground->z, 1, 1e-3f);
    const auto screen = camera.WorldToScreen({2, 0, 1}, {1280, 720});
    if (!screen) FAIL() << "screen is empty";
    EXPECT_NEAR(screen->x, 640, 0.01f);
    EXPECT_NEAR(screen->y, 360, 0.01f);
    EXPECT_GT(screen->z, 0);
    EXPECT_LT(screen->z, 1);
}

TEST(Camera, ScreenYGrowsDownwardAndBehindIsNotOnScreen) {
    Camera camera = Camera::Perspective(40);
    camera.LookAt({0, 0, 10}, {0, 0, 0});
    const auto high = camera.WorldToScreen({0, 2, 0}, {800, 600});
    if (!high) FAIL() << "high is empty";
    EXPECT_LT(high->y, 300);
    // The camera stands at z = 10 looking towards -z, so z = 20 is behind it.
    EXPECT_FALSE(camera.WorldToScreen({0, 0, 20}, {800, 600}));
    // The ray starts above the plane and points away, so it could meet the plane only at a
    // negative distance.
    EXPECT_FALSE((Ray{{0, 5, 0}, {0, 1, 0}}.IntersectPlane({0, 0, 0}, {0, 1, 0})));
}
