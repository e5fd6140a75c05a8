#pragma once

#include "platform/engine/gpu/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>

namespace engine {

/// The simple solids that models are made of, in metres, y up, white, with smooth normals where the surface is
/// smooth and hard edges where it folds. Each has `outlineNormal` set. Segment counts are around the y axis
/// (or around the tube for a torus); low counts give the chunky low-poly look.

/// A box of `size` centred on the origin whose edges are rounded with `radius` (clamped to half the smallest side)
/// in `cornerSegments` steps a quarter circle; radius 0 gives a sharp box.
MeshData RoundedBox(glm::vec3 size, float radius, int cornerSegments = 3);

/// A sphere of `radius` centred on the origin.
MeshData Sphere(float radius, int segments = 20, int rings = 10);

/// A capsule standing on the y axis, `height` tall in all (at least twice `radius`), centred on the origin.
MeshData Capsule(float radius, float height, int segments = 20, int rings = 10);

/// A cylinder of `radius` standing on the y axis, `height` tall, centred on the origin.
MeshData Cylinder(float radius, float height, int segments = 20);

/// A cone whose base of `radius` lies on y = 0 and whose tip is at y = `height`; a positive `topRadius` cuts
/// it flat there instead.
MeshData Cone(float radius, float height, int segments = 20, float topRadius = 0);

/// A ring around the y axis: the tube of `tubeRadius` runs at `ringRadius` from the axis.
MeshData Torus(float ringRadius, float tubeRadius, int segments = 24, int tubeSegments = 12);

/// Revolves a profile of (distance from the axis, height) points around the y axis. Points run from the bottom
/// to the top with the solid's inside on the left; a point at distance 0 closes the solid there. Hard edges at
/// each profile point unless `smooth`. Throws std::invalid_argument for fewer than two points or a negative
/// distance.
MeshData Lathe(std::span<const glm::vec2> profile, int segments = 20, bool smooth = false);

/// Extrudes a simple polygon of the xy plane (either winding) along z, `depth` thick, centred on z = 0, with
/// flat caps and hard side edges. Throws std::invalid_argument for fewer than three points or no area.
MeshData Extrusion(std::span<const glm::vec2> polygon, float depth);

/// A flat rectangle facing +y, `width` along x and `depth` along z, centred on the origin.
MeshData Plane(float width, float depth);

} // namespace engine
