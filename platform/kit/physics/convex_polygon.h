#pragma once

#include "platform/kit/fp_vector2.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kit {

/// A convex polygon in its own space, as a polygon asset holds it: vertices counter-clockwise around the shape's
/// centre and the unit outward normal of each edge (edge i runs from vertex i to vertex i + 1).
struct ConvexPolygon2D {
    static constexpr int MaxVertices = 32;

    std::vector<FPVector2> Vertices;
    std::vector<FPVector2> Normals;
    FP BroadRadius; ///< Distance from the centre to the farthest vertex.

    /// Builds the polygon from 3 to `MaxVertices` vertices in either winding, computing normals with integer maths.
    /// Throws std::invalid_argument for too few or too many vertices, repeated vertices or a polygon that is not
    /// strictly convex.
    [[nodiscard]] static ConvexPolygon2D FromVertices(std::span<const FPVector2> vertices);
    /// Takes vertices and normals as the bake wrote them; throws std::invalid_argument when the counts differ or
    /// are outside 3..`MaxVertices`.
    [[nodiscard]] static ConvexPolygon2D FromBaked(std::span<const FPVector2> vertices,
                                                   std::span<const FPVector2> normals);
};

/// Finds a baked polygon by its asset id; null when there is none.
using PolygonLookup = std::function<const ConvexPolygon2D*(std::int32_t polygonAsset)>;

} // namespace kit
