/*
 * Turns a camera's placement and lens settings into matrices and maps between viewport pixels and
 * world points. LookAt stores the view matrix, while the projection is computed on each request,
 * so a changed lens field counts from the next call. Both pixel mappings go through
 * ViewProjection, so they agree only when given the same viewport size.
 */
#include "platform/engine/gpu/camera.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>

namespace engine {

std::optional<glm::vec3> Ray::IntersectPlane(const glm::vec3& point, const glm::vec3& normal) const {
    const float facing = glm::dot(direction, normal);
    // A ray nearly parallel to the plane would divide by almost zero below, so it counts as a
    // miss.
    if (std::abs(facing) < 1e-7f) return std::nullopt;
    const float distance = glm::dot(point - origin, normal) / facing;
    if (distance < 0) return std::nullopt;
    return origin + direction * distance;
}

Camera Camera::Perspective(float fovYDegrees, float nearPlane, float farPlane) {
    Camera camera;
    camera.kind_ = Projection::Perspective;
    camera.fovYDegrees = fovYDegrees;
    camera.nearPlane = nearPlane;
    camera.farPlane = farPlane;
    // Brings view_ in line with the default eye; its initial identity matrix would look from the
    // origin.
    camera.LookAt({0, 0, 10}, {0, 0, 0});
    return camera;
}

Camera Camera::Orthographic(float height, float nearPlane, float farPlane) {
    Camera camera = Perspective(40, nearPlane, farPlane);
    camera.kind_ = Projection::Orthographic;
    camera.orthographicHeight = height;
    return camera;
}

void Camera::LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
    eye_ = eye;
    view_ = glm::lookAt(eye, target, up);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    // How much taller than authored the view is, so that a narrow viewport keeps the width of a `fitAspect` one.
    const float taller = fitAspect > 0 && aspect > 0 && aspect < fitAspect ? fitAspect / aspect : 1.0f;
    if (kind_ == Projection::Perspective) {
        // The tangent is scaled, not the angle, because visible height grows with the tangent of
        // the half angle.
        const float fovY = 2 * std::atan(std::tan(glm::radians(fovYDegrees) / 2) * taller);
        return glm::perspective(fovY, aspect, nearPlane, farPlane);
    }
    const float halfHeight = orthographicHeight * taller / 2, halfWidth = halfHeight * aspect;
    return glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearPlane, farPlane);
}

glm::mat4 Camera::ViewProjection(glm::vec2 viewportSize) const {
    return ProjectionMatrix(viewportSize.x / viewportSize.y) * view_;
}

glm::vec3 Camera::Forward() const {
    return -glm::vec3(glm::inverse(view_)[2]);
}

Ray Camera::ScreenToWorldRay(glm::vec2 screen, glm::vec2 viewportSize) const {
    const glm::mat4 inverse = glm::inverse(ViewProjection(viewportSize));
    // Pixel y runs down and clip y up, so pixel (0, 0) becomes (-1, 1).
    const glm::vec2 ndc{screen.x / viewportSize.x * 2 - 1, 1 - screen.y / viewportSize.y * 2};
    const auto unproject = [&](float depth) {
        const glm::vec4 point = inverse * glm::vec4(ndc, depth, 1);
        return glm::vec3(point) / point.w;
    };
    const glm::vec3 nearPoint = unproject(-1), farPoint = unproject(1);
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

std::optional<glm::vec3> Camera::WorldToScreen(const glm::vec3& world, glm::vec2 viewportSize) const {
    const glm::vec4 clip = ViewProjection(viewportSize) * glm::vec4(world, 1);
    if (clip.w <= 0) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return glm::vec3{(ndc.x + 1) / 2 * viewportSize.x, (1 - ndc.y) / 2 * viewportSize.y, (ndc.z + 1) / 2};
}

} // namespace engine
