/*
 * Builds polygons from raw vertices or from baked data, throwing before a polygon is returned when
 * a check fails. FromVertices settles the winding first, then tests each corner and computes each
 * edge's normal in one loop. FromBaked checks only the counts and takes winding, shape and normals
 * as given. Both finish with BroadRadius, measured from the origin of the polygon's own space.
 */
#include "platform/kit/physics/convex_polygon.h"

#include "platform/kit/fp_math.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kit {
namespace {

FP FarthestVertex(std::span<const FPVector2> vertices) {
    FP farthest;
    for (FPVector2 v : vertices) farthest = FPMath::Max(farthest, FPMath::Magnitude(v));
    return farthest;
}

void CheckCount(std::size_t count) {
    if (count < 3 || count > static_cast<std::size_t>(ConvexPolygon2D::MaxVertices))
        throw std::invalid_argument("a convex polygon needs 3 to 32 vertices, not " + std::to_string(count));
}

/// Twice the signed area, in 128 bits so that large polygons do not wrap.
Int128 DoubleArea(std::span<const FPVector2> vertices) {
    // Sums the cross products of neighbouring vertices, with the modulo closing the ring;
    // counter-clockwise order gives a positive sum.
    Int128 area = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const FPVector2 a = vertices[i];
        const FPVector2 b = vertices[(i + 1) % vertices.size()];
        area += static_cast<Int128>(a.X.RawValue) * b.Y.RawValue - static_cast<Int128>(a.Y.RawValue) * b.X.RawValue;
    }
    return area;
}

} // namespace

ConvexPolygon2D ConvexPolygon2D::FromVertices(std::span<const FPVector2> vertices) {
    CheckCount(vertices.size());
    ConvexPolygon2D polygon;
    polygon.Vertices.assign(vertices.begin(), vertices.end());
    // Must come before the loop, whose turn test accepts only left turns and whose normals point
    // outward only for counter-clockwise order.
    if (DoubleArea(polygon.Vertices) < 0) std::reverse(polygon.Vertices.begin(), polygon.Vertices.end());
    const std::size_t n = polygon.Vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        const FPVector2 a = polygon.Vertices[i];
        const FPVector2 b = polygon.Vertices[(i + 1) % n];
        const FPVector2 c = polygon.Vertices[(i + 2) % n];
        if (a == b) throw std::invalid_argument("a convex polygon has a repeated vertex");
        // Cross product of two successive edges: (0, 0), (1, 0), (2, 0) lie in line, give 0 and
        // are refused.
        const Int128 turn = static_cast<Int128>((b - a).X.RawValue) * (c - b).Y.RawValue -
                            static_cast<Int128>((b - a).Y.RawValue) * (c - b).X.RawValue;
        if (turn <= 0) throw std::invalid_argument("the polygon is not strictly convex");
        const FPVector2 edge = b - a;
        // A bottom edge (1, 0) gives (0, -1), away from the interior above it.
        polygon.Normals.push_back(FPMath::Normalize(FPVector2(edge.Y, -edge.X)));
    }
    polygon.BroadRadius = FarthestVertex(polygon.Vertices);
    return polygon;
}

ConvexPolygon2D ConvexPolygon2D::FromBaked(std::span<const FPVector2> vertices, std::span<const FPVector2> normals) {
    CheckCount(vertices.size());
    if (normals.size() != vertices.size()) throw std::invalid_argument("a baked polygon needs one normal per vertex");
    ConvexPolygon2D polygon;
    polygon.Vertices.assign(vertices.begin(), vertices.end());
    polygon.Normals.assign(normals.begin(), normals.end());
    polygon.BroadRadius = FarthestVertex(polygon.Vertices);
    return polygon;
}

} // namespace kit
