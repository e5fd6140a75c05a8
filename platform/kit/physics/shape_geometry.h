#pragma once

#include "platform/kit/physics/body.h"
#include "platform/kit/physics/convex_polygon.h"
#include "platform/kit/physics/transform2d.h"

#include <array>

namespace kit {

/// An axis-aligned box in world space, bounds included.
struct Bounds2D {
    FPVector2 Min;
    FPVector2 Max;

    [[nodiscard]] bool Overlaps(const Bounds2D& other) const {
        return Min.X <= other.Max.X && other.Min.X <= Max.X && Min.Y <= other.Max.Y && other.Min.Y <= Max.Y;
    }
};

/// Where two colliders touch: `Normal` is the unit direction from the first collider to the second,
/// `Penetration` the overlap along it (0 when the surfaces just touch) and `Point` a world point of the contact.
struct Manifold2D {
    FPVector2 Normal;
    FP Penetration;
    FPVector2 Point;
};

/// A collider placed in the world: a circle, or a convex polygon (boxes included) with a rounding radius.
/// The vertex and normal arrays belong to whoever built the shape.
struct WorldShape {
    ShapeType Type = ShapeType::None; ///< None, Circle or Polygon.
    FPVector2 Centre;
    FP Radius;
    int Count = 0;
    const FPVector2* Vertices = nullptr;
    const FPVector2* Normals = nullptr;
    Bounds2D Bounds;
};

/// Room for the world vertices of one shape.
struct WorldShapeStorage {
    std::array<FPVector2, ConvexPolygon2D::MaxVertices> Vertices;
    std::array<FPVector2, ConvexPolygon2D::MaxVertices> Normals;
};

/// Places a shape at a transform; `polygon` is the shape's polygon when it has one. A polygon shape without one
/// gives a shape of type None.
[[nodiscard]] WorldShape PlaceShape(const Shape2D& shape, const Transform2D& transform, const ConvexPolygon2D* polygon,
                                    WorldShapeStorage& storage);

/// An axis-aligned box that holds the placed shape whatever its rotation, cheaper than placing it.
[[nodiscard]] Bounds2D BroadBounds(const Shape2D& shape, const Transform2D& transform, const ConvexPolygon2D* polygon);

/// True when the shapes overlap or touch; fills the manifold with its normal pointing from a to b.
/// Shapes with equal centres get the normal (0, 1) when nothing else decides it.
[[nodiscard]] bool Collide(const WorldShape& a, const WorldShape& b, Manifold2D& manifold);

/// First point where a ray from `origin` along the unit `direction` meets the shape within `maxDistance`;
/// a ray that starts inside hits at distance 0 with the normal against the direction.
[[nodiscard]] bool RayCast(const WorldShape& shape, FPVector2 origin, FPVector2 direction, FP maxDistance, FP& distance,
                           FPVector2& normal);

/// True when the segment from `origin` along the unit `direction` for `maxDistance` meets the box.
[[nodiscard]] bool RayMeetsBounds(const Bounds2D& bounds, FPVector2 origin, FPVector2 direction, FP maxDistance);

} // namespace kit
