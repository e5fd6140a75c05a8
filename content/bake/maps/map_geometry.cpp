/*
 * Merges marked grid cells into rectangles, measures how near a segment comes to a polygon, and
 * projects the faces of a turned box onto the ground. The functions share no state. The segment
 * and face tests rest on one cross product, whose sign tells the side of a line and whose size is
 * twice a triangle's area. Polygons are lists of corners whose last edge runs back to the first,
 * and the distance test expects them to be convex.
 */
#include "content/bake/maps/map_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bake {

namespace {

using Vector3 = std::array<double, 3>;

/// The component-wise product of two vectors.
Vector3 Mult(Vector3 a, Vector3 b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}

/// A point seen from above: its x and z.
Point2 Project(Vector3 v) {
    return {v[0], v[2]};
}

// Positive when b lies to the left of the line from o to a, negative to the right, 0 on it: (0,0),
// (1,0), (0,1) gives 1.
double Cross(Point2 o, Point2 a, Point2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double PointSegmentDistance(Point2 p, Point2 a, Point2 b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // `t` is how far along the segment the nearest point lies; the clamp keeps it between the
    // ends. For p (5,1) and the segment (0,0) to (4,0), 20/16 = 1.25 becomes 1, so the distance is
    // measured to the end (4,0). A segment of no length uses its start.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// True only for a proper crossing. Segments that merely touch or lie in one line give false;
// `SegmentPolygonDistance` still gets 0 for these from its end-point distances.
bool SegmentsCross(Point2 a, Point2 b, Point2 c, Point2 d) {
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Holds for convex polygons only: p must not lie on the outer side of an edge. The winding factor
// accepts corners in either order, and a point on the border counts as inside.
bool Inside(Point2 p, const std::vector<Point2>& polygon) {
    const double winding = SignedArea2(polygon) >= 0 ? 1 : -1;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        if (winding * Cross(polygon[i], polygon[(i + 1) % polygon.size()], p) < 0) return false;
    return true;
}

} // namespace

// Covers the marked cells with rectangles that do not overlap, scanning row by row. Each takes the
// full run to the right, then grows down while the run below has the same ends. Rows "##.", "##.",
// "###" give one of 2 by 2 and one of 3 by 1. Rows may differ in length.
std::vector<CellRect> MergeCells(const std::vector<std::vector<bool>>& marked) {
    std::vector<std::vector<bool>> used(marked.size());
    for (std::size_t r = 0; r < marked.size(); ++r) used[r].assign(marked[r].size(), false);
    const auto free = [&](std::size_t r, std::size_t c) {
        return r < marked.size() && c < marked[r].size() && marked[r][c] && !used[r][c];
    };
    std::vector<CellRect> rects;
    for (std::size_t r = 0; r < marked.size(); ++r)
        for (std::size_t c = 0; c < marked[r].size(); ++c) {
            if (!free(r, c)) continue;
            std::size_t columns = 0;
            while (free(r, c + columns)) ++columns;
            std::size_t rows = 1;
            while (true) {
                bool whole = true;
                for (std::size_t k = 0; k < columns && whole; ++k) whole = free(r + rows, c + k);
                // The run below must end where this one ends, or the merged rectangle would split a longer run.
                if (whole && free(r + rows, c + columns)) whole = false;
                // The test of `c` keeps the unsigned `c - 1` from wrapping in the first column.
                if (whole && c > 0 && free(r + rows, c - 1)) whole = false;
                if (!whole) break;
                ++rows;
            }
            for (std::size_t dr = 0; dr < rows; ++dr)
                for (std::size_t k = 0; k < columns; ++k) used[r + dr][c + k] = true;
            rects.push_back(
                {static_cast<int>(c), static_cast<int>(r), static_cast<int>(columns), static_cast<int>(rows)});
        }
    return rects;
}

// Twice the area by the shoelace sum, positive for counterclockwise corners: the unit square gives
// 2, an empty polygon 0.
double SignedArea2(const std::vector<Point2>& polygon) {
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2 a = polygon[i];
        const Point2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

double SegmentPolygonDistance(Point2 a, Point2 b, const std::vector<Point2>& polygon) {
    // `Inside` would answer true for a polygon without edges, so this has to come first.
    if (polygon.empty()) return INFINITY;
    if (Inside(a, polygon) || Inside(b, polygon)) return 0;
    double best = INFINITY;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point2 c = polygon[i];
        const Point2 d = polygon[(i + 1) % polygon.size()];
        if (SegmentsCross(a, b, c, d)) return 0;
        // Two segments that do not cross are nearest at an end of one of them, so these four
        // distances are enough.
        best = std::min({best, PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                         PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
    }
    return best;
}

std::array<std::array<Point2, 4>, 6> ProjectBoxFaces(std::array<double, 3> position,
                                                     std::array<double, 3> rotationDegrees,
                                                     std::array<double, 3> center, std::array<double, 3> size) {
    const double toRadians = std::numbers::pi / 180;
    const double cx = std::cos(rotationDegrees[0] * toRadians), sx = std::sin(rotationDegrees[0] * toRadians);
    const double cy = std::cos(rotationDegrees[1] * toRadians), sy = std::sin(rotationDegrees[1] * toRadians);
    const double cz = std::cos(rotationDegrees[2] * toRadians), sz = std::sin(rotationDegrees[2] * toRadians);
    const auto rotate = [&](std::array<double, 3> v) {
        // About z, then x, then y.
        std::array<double, 3> r{v[0] * cz - v[1] * sz, v[0] * sz + v[1] * cz, v[2]};
        r = {r[0], r[1] * cx - r[2] * sx, r[1] * sx + r[2] * cx};
        return std::array<double, 3>{r[0] * cy + r[2] * sy, r[1], -r[0] * sy + r[2] * cy};
    };
    const Vector3 halfSize{size[0] / 2, size[1] / 2, size[2] / 2};
    std::array<Point2, 8> corners;
    for (int k = 0; k < 8; ++k) {
        // The bits of `k` choose the side on x, y and z: corner 5 is (+, -, +). With size (2, 4,
        // 6), no turn or centre offset, and position (10, 0, 0), it projects to (11, 3).
        const Vector3 sign{k & 1 ? 1.0 : -1.0, k & 2 ? 1.0 : -1.0, k & 4 ? 1.0 : -1.0};
        const Vector3 offset = Mult(sign, halfSize);
        // The centre offset turns with the box, while the position is added after the turn.
        const auto world = rotate({center[0] + offset[0], center[1] + offset[1], center[2] + offset[2]});
        corners[static_cast<std::size_t>(k)] =
            Project({world[0] + position[0], world[1] + position[1], world[2] + position[2]});
    }
    // Neighbouring corners of a face differ in one bit, so each list runs around the face and
    // never along its diagonal.
    constexpr int faces[6][4] = {{0, 1, 3, 2}, {1, 5, 7, 3}, {3, 7, 6, 2}, {7, 5, 4, 6}, {6, 4, 0, 2}, {4, 5, 1, 0}};
    std::array<std::array<Point2, 4>, 6> result;
    for (std::size_t f = 0; f < 6; ++f)
        for (std::size_t i = 0; i < 4; ++i) result[f][i] = corners[static_cast<std::size_t>(faces[f][i])];
    return result;
}

bool FaceHasArea(const std::array<Point2, 4>& face) {
    // Only the vertical component of the cross product of two ground vectors is non-zero.
    const double cross = Cross(face[0], face[1], face[2]);
    // Squaring ignores the winding; the face needs a cross product of at least about 0.1 in size.
    // A projected 2 by 0.04 face has 0.08 and fails, as does an upright face, which projects to a
    // line.
    return cross * cross >= 0.01;
}

} // namespace bake
