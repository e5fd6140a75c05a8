/*
 * Places a map's static colliders once and files them in a uniform grid kept as two flat arrays,
 * one of cell offsets and one of collider indices. The constructor works in a fixed order: place
 * the shapes, point them at the shared vertex storage, measure their common extent, choose a cell
 * size, then count and fill the cells. Queries turn a box into a range of cells and copy out the
 * indices listed there, so a collider that spans several cells can come out several times.
 */
#include "platform/kit/physics/static_collider_index.h"

#include "platform/kit/fp_math.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace kit {
namespace {

// Limits the grid to 128 x 128 = 16,384 cells however large the map is.
constexpr std::int64_t MaxCellsPerSide = 128;
constexpr FP SmallestCell = FP::FromRaw(4 * FP::OneRaw);

} // namespace

StaticColliderIndex::StaticColliderIndex(std::span<const StaticCollider2D> colliders, const PolygonLookup& polygons)
    : colliders_(colliders.begin(), colliders.end()) {
    // Grid entries and the public index are 32-bit signed, so the count has to fit.
    if (colliders_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::invalid_argument("too many static colliders");
    // Vertices are stored flat; shapes point into the storage once it no longer grows.
    std::vector<int> firstVertex;
    for (const StaticCollider2D& collider : colliders_) {
        const ConvexPolygon2D* polygon = nullptr;
        if (collider.Shape.Type == ShapeType::Polygon) {
            polygon = polygons ? polygons(collider.Shape.PolygonAsset) : nullptr;
            if (polygon == nullptr) {
                throw std::invalid_argument("static collider names unknown polygon " +
                                            std::to_string(collider.Shape.PolygonAsset));
            }
        }
        WorldShapeStorage storage;
        WorldShape shape = PlaceShape(collider.Shape, {collider.Position, collider.Rotation}, polygon, storage);
        // An offset is kept instead of a pointer, because vertices_ may move as it grows and the
        // pointers PlaceShape set refer to a local that ends with this iteration.
        firstVertex.push_back(static_cast<int>(vertices_.size()));
        for (int i = 0; i < shape.Count; ++i) vertices_.push_back(storage.Vertices[static_cast<std::size_t>(i)]);
        for (int i = 0; i < shape.Count; ++i) vertices_.push_back(storage.Normals[static_cast<std::size_t>(i)]);
        shapes_.push_back(shape);
    }
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        // Circles have no vertices to point at.
        if (shapes_[i].Count == 0) continue;
        shapes_[i].Vertices = vertices_.data() + firstVertex[i];
        // Normals follow the vertices of the same shape: four vertices from entry 10 fill 10 to
        // 13, and their normals 14 to 17.
        shapes_[i].Normals = vertices_.data() + firstVertex[i] + shapes_[i].Count;
    }

    if (shapes_.empty()) return;
    extent_ = shapes_.front().Bounds;
    for (const WorldShape& shape : shapes_) {
        extent_.Min = {FPMath::Min(extent_.Min.X, shape.Bounds.Min.X), FPMath::Min(extent_.Min.Y, shape.Bounds.Min.Y)};
        extent_.Max = {FPMath::Max(extent_.Max.X, shape.Bounds.Max.X), FPMath::Max(extent_.Max.Y, shape.Bounds.Max.Y)};
    }
    // Spans are measured in 128 bits and capped, so colliders at absurd coordinates still give a small grid.
    const auto span = [](FP low, FP high) {
        // The difference of two 64-bit values can overflow 64 bits.
        const Int128 wide = static_cast<Int128>(high.RawValue) - low.RawValue;
        return wide > (Int128{1} << 62) ? std::int64_t{1} << 62 : static_cast<std::int64_t>(wide);
    };
    const std::int64_t width = span(extent_.Min.X, extent_.Max.X);
    const std::int64_t height = span(extent_.Min.Y, extent_.Max.Y);
    const std::int64_t longest = std::max(width, height);
    // The added 1 keeps a cell just over 1/128 of the longest side. A span of 1024 units gives
    // cells slightly above 8 units, so the last index is 127 and there are 128 columns; exactly 8
    // would make 129.
    cellSize_ = FP::FromRaw(std::max(SmallestCell.RawValue, longest / MaxCellsPerSide + 1));
    columns_ = width / cellSize_.RawValue + 1;
    rows_ = height / cellSize_.RawValue + 1;

    std::vector<std::uint32_t> counts(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
    const auto forEachCell = [this](const Bounds2D& bounds, auto&& visit) {
        const CellRange range = CellsOf(bounds);
        for (std::int64_t y = range.y0; y <= range.y1; ++y)
            for (std::int64_t x = range.x0; x <= range.x1; ++x) visit(static_cast<std::size_t>(y * columns_ + x));
    };
    // Tallying one slot to the right lets the running sum turn counts into start offsets: cells
    // with 2, 0 and 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
    for (const WorldShape& shape : shapes_) forEachCell(shape.Bounds, [&](std::size_t cell) { ++counts[cell + 1]; });
    for (std::size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    // Copied before the fill below, which advances counts as its write positions.
    cellStart_ = counts;
    cellItems_.resize(counts.back());
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        forEachCell(shapes_[i].Bounds,
                    [&](std::size_t cell) { cellItems_[counts[cell]++] = static_cast<std::int32_t>(i); });
    }
}

const StaticCollider2D& StaticColliderIndex::Collider(std::int32_t index) const {
    if (index < 0 || index >= Count())
        throw std::out_of_range("static collider index " + std::to_string(index) + " out of range");
    return colliders_[static_cast<std::size_t>(index)];
}

// Clamps to the grid, so a box reaching past the extent gets the border cells. Callers with
// arbitrary boxes must first check that they overlap the extent.
StaticColliderIndex::CellRange StaticColliderIndex::CellsOf(const Bounds2D& bounds) const {
    const auto cell = [this](FP value, FP origin, std::int64_t cells) {
        const Int128 offset = static_cast<Int128>(value.RawValue) - origin.RawValue;
        if (offset < 0) return std::int64_t{0};
        const Int128 index = offset / cellSize_.RawValue;
        return index >= cells ? cells - 1 : static_cast<std::int64_t>(index);
    };
    return {cell(bounds.Min.X, extent_.Min.X, columns_), cell(bounds.Min.Y, extent_.Min.Y, rows_),
            cell(bounds.Max.X, extent_.Min.X, columns_), cell(bounds.Max.Y, extent_.Min.Y, rows_)};
}

void StaticColliderIndex::CollectCandidates(const Bounds2D& bounds, std::vector<std::int32_t>& out) const {
    // Without the overlap test a box far outside would be clamped to border cells and return their
    // colliders.
    if (shapes_.empty() || !bounds.Overlaps(extent_)) return;
    const CellRange range = CellsOf(bounds);
    for (std::int64_t y = range.y0; y <= range.y1; ++y) {
        for (std::int64_t x = range.x0; x <= range.x1; ++x) {
            const auto cell = static_cast<std::size_t>(y * columns_ + x);
            out.insert(out.end(), cellItems_.begin() + cellStart_[cell], cellItems_.begin() + cellStart_[cell + 1]);
        }
    }
}

std::int64_t StaticColliderIndex::CellsCovered(const Bounds2D& bounds) const {
    if (shapes_.empty() || !bounds.Overlaps(extent_)) return 0;
    const CellRange range = CellsOf(bounds);
    // Both ends are included: columns 2 to 4 and rows 1 to 2 make 3 * 2 = 6 cells.
    return (range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1);
}

} // namespace kit
