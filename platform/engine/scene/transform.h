#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

/// The local placement of a scene object relative to its parent. Axes: x right, y up, z forward; a yaw of +90
/// degrees turns +z to +x. Euler angles are in degrees and apply roll (z), then pitch (x), then yaw (y).
struct Transform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 Matrix() const;
    /// Pitch, yaw and roll in degrees (x, y, z).
    glm::vec3 EulerDegrees() const;
    void SetEulerDegrees(glm::vec3 degrees);
};

/// The rotation of the given pitch, yaw and roll in degrees (x, y, z).
glm::quat RotationFromEulerDegrees(glm::vec3 degrees);
/// Pitch, yaw and roll in degrees (x, y, z) of `rotation`.
glm::vec3 EulerDegreesOf(const glm::quat& rotation);

} // namespace engine
