#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace engine {

/// A half-line from `origin` along the unit `direction`, in world metres.
struct Ray {
    glm::vec3 origin{};
    glm::vec3 direction{0, 0, -1};

    /// The point where the ray meets the plane through `point` with `normal`, if it meets it ahead.
    std::optional<glm::vec3> IntersectPlane(const glm::vec3& point, const glm::vec3& normal) const;
};

enum class Projection : std::uint8_t { Perspective, Orthographic };

/// A view of the world: where it stands, what it looks at and how it projects. Screen positions are in pixels
/// from the top left of a viewport of the given size, y downward, as the canvas draws.
class Camera {
public:
    /// A perspective camera with a vertical field of view of `fovYDegrees`.
    static Camera Perspective(float fovYDegrees, float nearPlane = 0.1f, float farPlane = 200.0f);
    /// An orthographic camera that shows `height` metres from the bottom of the view to the top.
    static Camera Orthographic(float height, float nearPlane = 0.1f, float farPlane = 200.0f);

    /// Places the camera at `eye` looking at `target`; `up` must not be parallel to the line of sight.
    void LookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    glm::mat4 View() const { return view_; }
    /// The projection for a viewport `aspect` (width over height) wide.
    glm::mat4 ProjectionMatrix(float aspect) const;
    glm::mat4 ViewProjection(glm::vec2 viewportSize) const;
    glm::vec3 Position() const { return eye_; }
    glm::vec3 Forward() const;

    /// The ray through a pixel, for picking the ground under a finger.
    Ray ScreenToWorldRay(glm::vec2 screen, glm::vec2 viewportSize) const;
    /// The pixel of a world point (x, y) and its depth from 0 (near) to 1 (far); empty behind the camera.
    std::optional<glm::vec3> WorldToScreen(const glm::vec3& world, glm::vec2 viewportSize) const;

    Projection Kind() const { return kind_; }
    float fovYDegrees = 40;        ///< Perspective only.
    float orthographicHeight = 10; ///< Orthographic only; metres.
    float nearPlane = 0.1f;        ///< Metres.
    float farPlane = 200.0f;       ///< Metres.
    /// A viewport narrower than this (width over height) sees as wide as one of this shape would, and taller:
    /// the view keeps its width instead of its height, as a canvas that fits its reference area does. 0: never.
    float fitAspect = 0;

private:
    Projection kind_ = Projection::Perspective;
    glm::vec3 eye_{0, 0, 10};
    glm::mat4 view_{1};
};

} // namespace engine
