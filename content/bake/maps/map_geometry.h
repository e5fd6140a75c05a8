#pragma once

#include <array>
#include <vector>

/// Plane geometry of the map bake, in floating point: the bake is the one place where the map's authored
/// positions are measured before they become fixed-point values.
namespace bake {

struct Point2 {
    double x = 0;
    double y = 0;
};

/// A rectangle of whole grid cells: columns `column`..`column + columns - 1`, rows likewise.
struct CellRect {
    int column = 0;
    int row = 0;
    int columns = 0;
    int rows = 0;
};

/// Covers the marked cells with few rectangles: runs along each row, merged with identical runs of the rows below.
/// `marked[row][column]`; the rectangles come in row-major order of their top-left cells.
[[nodiscard]] std::vector<CellRect> MergeCells(const std::vector<std::vector<bool>>& marked);

/// The least distance between segment ab and the convex polygon (0 when they touch or cross).
[[nodiscard]] double SegmentPolygonDistance(Point2 a, Point2 b, const std::vector<Point2>& polygon);

/// Twice the signed area of the polygon: positive for counter-clockwise.
[[nodiscard]] double SignedArea2(const std::vector<Point2>& polygon);

/// The six faces of a box seen from above, each four ground points in perimeter order (x changes fastest among the
/// corners, then y, then z; faces z-, x+, y+, z+, x-, y-): the box has `center` and `size` in its own frame, is
/// turned by the Euler angles `rotationDegrees` (y is the vertical axis; turned about z first, then x, then y) and
/// placed at `position`. A ground point is (world x, world z).
[[nodiscard]] std::array<std::array<Point2, 4>, 6> ProjectBoxFaces(std::array<double, 3> position,
                                                                   std::array<double, 3> rotationDegrees,
                                                                   std::array<double, 3> center,
                                                                   std::array<double, 3> size);

/// Whether a projected face has area enough to collide: the squared length of (B - A) x (C - A) is 0.01 or more.
[[nodiscard]] bool FaceHasArea(const std::array<Point2, 4>& face);

} // namespace bake
