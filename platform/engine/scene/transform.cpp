/*
 * Builds the local matrix and converts between quaternions and Euler degrees; both conversions
 * must keep to the same order of roll, pitch and yaw.
 */
#include "platform/engine/scene/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine {

glm::mat4 Transform::Matrix() const {
    // The rightmost factor acts first: scale, then rotation, then translation.
    glm::mat4 matrix = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(matrix, scale);
}

glm::vec3 Transform::EulerDegrees() const {
    return EulerDegreesOf(rotation);
}

void Transform::SetEulerDegrees(glm::vec3 degrees) {
    rotation = RotationFromEulerDegrees(degrees);
}

glm::quat RotationFromEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerDegreesOf(const glm::quat& q) {
    // Inverse of yaw * pitch * roll: the rotated forward axis gives yaw and pitch, the rotated right axis roll.
    const glm::mat3 m = glm::mat3_cast(q);
    // Rounding can push the value just past 1, where `asin` would give NaN.
    const float pitch = std::asin(glm::clamp(-m[2][1], -1.0f, 1.0f));
    float yaw = 0.0f;
    float roll = 0.0f;
    // Beyond a pitch of about 89.2 degrees up or down, yaw and roll turn about nearly the same
    // axis, so roll stays 0 and yaw, read from the right axis, takes the whole turn.
    if (std::abs(m[2][1]) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return glm::degrees(glm::vec3(pitch, yaw, roll));
}

} // namespace engine
