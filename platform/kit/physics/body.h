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
/// The form of a collider in its own space. `Radius` is the circle's radius, or the rounding added around a box
/// or polygon; `Offset` places the shape's centre relative to the body's position (turned with the body).
struct Shape2D {
    ShapeType Type = ShapeType::None;
    std::int32_t PolygonAsset = 0; ///< Asset id of a baked polygon when `Type` is Polygon.
    FP Radius;
    FPVector2 Extents; ///< Half width and half height of a box.
    FPVector2 Offset;

    [[nodiscard]] static constexpr Shape2D Circle(FP radius, FPVector2 offset = {}) {
        return {ShapeType::Circle, 0, radius, {}, offset};
    }
    [[nodiscard]] static constexpr Shape2D Box(FPVector2 extents, FPVector2 offset = {}) {
        return {ShapeType::Box, 0, {}, extents, offset};
    }
    [[nodiscard]] static constexpr Shape2D Polygon(std::int32_t polygonAsset, FPVector2 offset = {}) {
        return {ShapeType::Polygon, polygonAsset, {}, {}, offset};
    }
    friend constexpr bool operator==(const Shape2D&, const Shape2D&) = default;
};

/// How a collider answers contacts and how fast a body loses speed. Restitution 0 (no bounce) to 1; friction is a
/// Coulomb coefficient; drags are fractions of the speed lost per second, and with zero drag a body keeps its speed.
struct PhysicsMaterial {
    FP Restitution;
    FP Friction;
    FP LinearDrag;
    FP AngularDrag;
};

/// A 2D physics body as it lies inside an entity slot: 140 bytes, no pointers, inert when all zero.
///
/// The physics scene reads and writes bodies in place in the frame's entity block, so copying the block copies
/// every body. Polygons are named by the asset id of a baked polygon, never by address.
struct PhysicsBody2D {
    std::uint32_t Flags = 0; ///< `BodyFlags`.
    std::int32_t Layer = 0;  ///< 0..31, see the layer matrix of the scene.
    ShapeType Shape = ShapeType::None;
    std::int32_t PolygonAsset = 0; ///< Asset id of the polygon when `Shape` is Polygon.
    FP Radius;                     ///< Circle radius, or the rounding of a box or polygon.
    FPVector2 Extents;             ///< Half width and half height of a box.
    FPVector2 ShapeOffset;         ///< Centre of the shape in body space.
    FP Mass;                       ///< Kilograms; 0 counts as 1.
    FPVector2 Velocity;            ///< Units per second.
    FP AngularVelocity;            ///< Radians per second.
    FPVector2 Force;               ///< Newtons, accumulated until the next step, then cleared.
    FP LinearDrag;                 ///< Per second: the only thing besides contacts that slows a body down.
    FP AngularDrag;                ///< Per second.
    FP Restitution;                ///< 0 (no bounce) to 1.
    FP Friction;
    std::int32_t Reserved = 0;

    /// An enabled, solid, dynamic body on layer 0 at rest.
    [[nodiscard]] static PhysicsBody2D CreateDynamic(const Shape2D& shape, FP mass, const PhysicsMaterial& material) {
        PhysicsBody2D body;
        body.Flags = BodyEnabled;
        body.SetShape(shape);
        body.Mass = mass;
        body.SetMaterial(material);
        return body;
    }
    /// An enabled kinematic body: moved only by its velocity, never pushed by contacts.
    [[nodiscard]] static PhysicsBody2D CreateKinematic(const Shape2D& shape, const PhysicsMaterial& material) {
        PhysicsBody2D body = CreateDynamic(shape, FP::One, material);
        body.Flags |= BodyIsKinematic;
        return body;
    }

    [[nodiscard]] Shape2D GetShape() const { return {Shape, PolygonAsset, Radius, Extents, ShapeOffset}; }
    /// The scene collides with the new shape from its next pair test on.
    void SetShape(const Shape2D& shape) {
        Shape = shape.Type;
        PolygonAsset = shape.PolygonAsset;
        Radius = shape.Radius;
        Extents = shape.Extents;
        ShapeOffset = shape.Offset;
    }
    [[nodiscard]] PhysicsMaterial GetMaterial() const { return {Restitution, Friction, LinearDrag, AngularDrag}; }
    void SetMaterial(const PhysicsMaterial& material) {
        Restitution = material.Restitution;
        Friction = material.Friction;
        LinearDrag = material.LinearDrag;
        AngularDrag = material.AngularDrag;
    }

    [[nodiscard]] bool HasFlag(BodyFlags flag) const { return (Flags & flag) != 0; }
    void SetFlag(BodyFlags flag, bool on) { Flags = on ? Flags | flag : Flags & ~static_cast<std::uint32_t>(flag); }
    [[nodiscard]] bool IsEnabled() const { return HasFlag(BodyEnabled); }
    [[nodiscard]] bool IsTrigger() const { return HasFlag(BodyIsTrigger); }
    [[nodiscard]] bool IsKinematic() const { return HasFlag(BodyIsKinematic); }
    [[nodiscard]] BodyKind Kind() const { return IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic; }
    void SetEnabled(bool on) { SetFlag(BodyEnabled, on); }
    void SetTrigger(bool on) { SetFlag(BodyIsTrigger, on); }

    /// 1 / mass; 0 for a kinematic body, which contacts cannot move (a mass of 0 counts as 1).
    [[nodiscard]] FP MassInverse() const {
        if (IsKinematic()) return FP::Zero;
        if (Mass.RawValue <= 0) return FP::One;
        return FP::One / Mass;
    }
    /// Adds to the force applied during the next step.
    void AddForce(FPVector2 force) { Force += force; }
};
#pragma pack(pop)

static_assert(sizeof(Shape2D) == 48);
static_assert(sizeof(PhysicsBody2D) == 140);

} // namespace kit
