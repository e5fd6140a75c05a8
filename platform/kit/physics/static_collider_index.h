#pragma once

#include "platform/kit/physics/body.h"
#include "platform/kit/physics/convex_polygon.h"
#include "platform/kit/physics/shape_geometry.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit {

/// One of a map's static colliders, as the map asset holds it.
struct StaticCollider2D {
    Shape2D Shape;
    FPVector2 Position;
    FP Rotation; ///< Radians, counter-clockwise.
    std::int32_t Layer = 0;
    bool IsTrigger = false;
    PhysicsMaterial Material;
};

/// The immutable index of a map's static colliders: each collider placed once in world space and sorted into a
/// uniform grid. Built once per map and shared, read-only, by every frame and session of that map; all scratch
/// space of a query lives in the scene that asks.
class StaticColliderIndex {
public:
    /// Places every collider; throws std::invalid_argument for a polygon collider whose polygon `polygons` cannot
    /// find, or for more than 2^31 colliders.
    StaticColliderIndex(std::span<const StaticCollider2D> colliders, const PolygonLookup& polygons);
    // Placed shapes point into the index's own storage: it moves but is never copied.
    StaticColliderIndex(const StaticColliderIndex&) = delete;
    StaticColliderIndex& operator=(const StaticColliderIndex&) = delete;
    StaticColliderIndex(StaticColliderIndex&&) = default;
    StaticColliderIndex& operator=(StaticColliderIndex&&) = default;

    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(colliders_.size()); }
    /// The collider as given; `index` is 0..Count()-1 (std::out_of_range otherwise).
    [[nodiscard]] const StaticCollider2D& Collider(std::int32_t index) const;
    /// The collider placed in world space.
    [[nodiscard]] const WorldShape& Shape(std::int32_t index) const { return shapes_[static_cast<std::size_t>(index)]; }

    /// Appends to `out` every collider index whose grid cells meet `bounds`, possibly with repeats and in no
    /// particular order; callers remove repeats with their own marks.
    void CollectCandidates(const Bounds2D& bounds, std::vector<std::int32_t>& out) const;
    /// The number of grid cells that `bounds` covers, for choosing between the grid and a full scan.
    [[nodiscard]] std::int64_t CellsCovered(const Bounds2D& bounds) const;

private:
    struct CellRange {
        std::int64_t x0, y0, x1, y1;
    };
    [[nodiscard]] CellRange CellsOf(const Bounds2D& bounds) const;

    std::vector<StaticCollider2D> colliders_;
    std::vector<WorldShape> shapes_;
    std::vector<FPVector2> vertices_;
    Bounds2D extent_;
    FP cellSize_ = FP::One;
    std::int64_t columns_ = 1;
    std::int64_t rows_ = 1;
    std::vector<std::uint32_t> cellStart_; ///< Per cell, into `cellItems_`; one more entry than cells.
    std::vector<std::int32_t> cellItems_;
};

} // namespace kit
