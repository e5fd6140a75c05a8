#pragma once

#include "sim/state/entity_ref.h"

#include <cstdint>
#include <string>

namespace sim {

#pragma pack(push, 4)
/// The payload of an `Object`: the collider index shares its storage with the reference's index.
union Object_Union {
    EntityRef entityRef;
    std::int32_t staticColliderIdx;

    constexpr Object_Union() : entityRef{} {}
    [[nodiscard]] std::int32_t GetHashCode() const;
};

/// A thing in the world as collisions and behaviours see it: a dynamic entity, one of the map's static colliders,
/// or none. 16 bytes.
struct Object {
    bool isStatic = false;
    std::uint8_t _padding[3] = {};
    Object_Union Data;

    static const Object none;

    static Object Static(std::int32_t colliderIdx);
    static Object Dynamic(EntityRef ref);

    [[nodiscard]] bool IsStatic() const { return isStatic; }
    [[nodiscard]] bool IsDynamic() const { return !isStatic && Data.entityRef != EntityRef::None; }
    /// The reference when dynamic, else `EntityRef::None`.
    [[nodiscard]] EntityRef GetEntityRef() const { return IsDynamic() ? Data.entityRef : EntityRef::None; }
    /// Throws std::logic_error "Called StaticColliderIdx on non-static collidee" unless static.
    [[nodiscard]] std::int32_t StaticColliderIdx() const;

    friend bool operator==(const Object& a, const Object& b);
    [[nodiscard]] std::int32_t GetHashCode() const;
    /// "Static { colliderIdx = 3 }", "Entity { entityRef = ... }" or "None".
    [[nodiscard]] std::string ToString() const;
    /// The flag, then both union members although they overlap.
    static void Serialize(Object* value, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(Object) == 16);

inline const Object Object::none{};

} // namespace sim
