#pragma once

#include "platform/kit/fp_vector2.h"

#include <cstdint>

namespace kit {

enum class ShapeType : std::int32_t { None = 0, Circle = 1, Box = 2, Polygon = 3 };

enum class BodyKind : std::int32_t { Dynamic = 0, Kinematic = 1 };

/// Flags of a body; a zero word means a disabled, solid, dynamic body.
enum BodyFlags : std::uint32_t {
    BodyEnabled = 1u << 0,
    BodyIsTrigger = 1u << 1,
    BodyIsKinematic = 1u << 2,
    BodyFreezeRotation = 1u << 3,
    BodyRaisesEvents = 1u << 4,
};

#pragma pack(push, 4)
/// A 2D physics body as it lies inside an entity slot: 140 bytes, no pointers, inert when all zero.
///
/// The physics scene reads and writes bodies in place in the frame's entity block, so copying the block copies
/// every body. Polygons are named by the asset id of a baked polygon, never by address.
struct PhysicsBody2D {
    std::uint32_t Flags = 0; ///< `BodyFlags`.
    std::int32_t Layer = 0;  ///< 0..31, see the layer matrix of the scene settings.
    ShapeType Shape = ShapeType::None;
    std::int32_t PolygonAsset = 0; ///< Asset id of the polygon when `Shape` is Polygon.
    FP Radius;                     ///< Circle radius, or the rounding of a box.
    FPVector2 Extents;             ///< Half width and half height of a box.
    FPVector2 ShapeOffset;         ///< Centre of the shape in body space.
    FP Mass;                       ///< Kilograms; 0 counts as 1.
    FPVector2 Velocity;            ///< Units per second.
    FP AngularVelocity;            ///< Radians per second.
    FPVector2 Force;               ///< Accumulated until the next step, then cleared.
    FP LinearDrag;                 ///< Per second: the only thing that slows a body down.
    FP AngularDrag;                ///< Per second.
    FP Restitution;                ///< 0 (no bounce) to 1.
    FP Friction;
    std::int32_t Reserved = 0;
};
#pragma pack(pop)

static_assert(sizeof(PhysicsBody2D) == 140);

} // namespace kit
