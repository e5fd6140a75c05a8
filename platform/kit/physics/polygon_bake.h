#pragma once

// For the bake only: authored outlines come as floating-point points, and the baked polygon asset stores the
// fixed-point vertices and normals that the simulation loads with ConvexPolygon2D::FromBaked.

#include "platform/kit/fp.h"
#include "platform/kit/fp_vector2.h"

#include <array>
#include <cmath>
#include <span>
#include <stdexcept>
#include <vector>

namespace kit {

using BakePoint = std::array<double, 2>;

/// Twice the signed area of an outline: positive when it winds counter-clockwise.
[[nodiscard]] inline double BakeDoubleArea(std::span<const BakePoint> points) {
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const BakePoint& a = points[i];
        const BakePoint& b = points[(i + 1) % points.size()];
        area += a[0] * b[1] - a[1] * b[0];
    }
    return area;
}

[[nodiscard]] inline bool BakeIsCounterClockwise(std::span<const BakePoint> points) {
    return BakeDoubleArea(points) > 0;
}

/// The outline counter-clockwise, with the unit outward normal of each edge (edge i from vertex i to i + 1).
struct BakedPolygon {
    std::vector<FPVector2> Vertices;
    std::vector<FPVector2> Normals;
};

/// Orders a convex outline counter-clockwise and computes its normals; throws std::invalid_argument for fewer than
/// three points, a degenerate edge or an outline that is not strictly convex.
[[nodiscard]] inline BakedPolygon BakeConvexPolygon(std::span<const BakePoint> points) {
    if (points.size() < 3) throw std::invalid_argument("a polygon needs at least three points");
    std::vector<BakePoint> ordered(points.begin(), points.end());
    if (!BakeIsCounterClockwise(ordered)) ordered.assign(points.rbegin(), points.rend());
    BakedPolygon baked;
    const std::size_t n = ordered.size();
    for (std::size_t i = 0; i < n; ++i) {
        const BakePoint& a = ordered[i];
        const BakePoint& b = ordered[(i + 1) % n];
        const BakePoint& c = ordered[(i + 2) % n];
        const double ex = b[0] - a[0];
        const double ey = b[1] - a[1];
        const double length = std::hypot(ex, ey);
        if (length == 0) throw std::invalid_argument("a polygon has a repeated point");
        if (ex * (c[1] - b[1]) - ey * (c[0] - b[0]) <= 0) throw std::invalid_argument("the polygon is not convex");
        baked.Vertices.emplace_back(FP::FromDouble(a[0]), FP::FromDouble(a[1]));
        baked.Normals.emplace_back(FP::FromDouble(ey / length), FP::FromDouble(-ex / length));
    }
    return baked;
}

} // namespace kit
