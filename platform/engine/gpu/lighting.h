#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// The light of a 3D view: one sun and an ambient that blends from the ground's bounce to the sky's colour
/// by how much a surface faces up. The defaults are the bright, soft light of the arenas.
struct Lighting {
    glm::vec3 sunDirection = glm::normalize(glm::vec3{-0.45f, -1.0f, -0.35f}); ///< The way the light travels.
    glm::vec3 sunColour{0.56f, 0.52f, 0.45f};
    glm::vec3 skyAmbient{0.50f, 0.54f, 0.66f};
    glm::vec3 groundAmbient{0.40f, 0.34f, 0.38f};
    glm::vec3 rimColour{1.0f, 0.96f, 0.9f};
    glm::vec3 shadowColour{0.16f, 0.14f, 0.26f}; ///< Colour of the blob shadows.
};

} // namespace engine
