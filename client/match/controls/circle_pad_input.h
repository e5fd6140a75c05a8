#pragma once

#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace client {

/// Turns a pad's pull on the screen into a direction on the ground, as the main camera sees it.
class CirclePadInput {
public:
    /// The ground direction (world x, z) of the screen vector `screen` (x right, y up): the camera's up axis and
    /// the picture's right (forward x up) flattened onto the ground, each made unit length, weighted by the
    /// vector's y and x, so that a pull to the left aims at what the player sees on the left. A camera
    /// looking straight down uses its forward axis as up. Without a main camera the vector is given back.
    static glm::vec2 WorldCoordinates(engine::World& world, glm::vec2 screen);
    /// The ground part (x, z) of a world vector.
    static glm::vec2 OnGroundPlane(glm::vec3 world) { return {world.x, world.z}; }
};

} // namespace client
