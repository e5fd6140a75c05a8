#pragma once

#include "sim/state/object.h"

#include <optional>

namespace sim {

#pragma pack(push, 4)
/// An unordered pair of objects kept in canonical order (the greater first): 32 bytes.
struct Collision {
    Object EntityA;
    Object EntityB;

    /// The pair in canonical order, so that both orders give the same value.
    static Collision Create(const Object& a, const Object& b);
    /// The canonical order: dynamic above static above none; statics by collider index; dynamics by index, then
    /// kind, then version.
    static bool Greater(const Object& a, const Object& b);
    static bool Greater(EntityRef a, EntityRef b);

    friend bool operator==(const Collision& a, const Collision& b) = default;
    [[nodiscard]] std::int32_t GetHashCode() const;
    static void Serialize(Collision* value, kit::BitStream& stream);
};
#pragma pack(pop)
static_assert(sizeof(Collision) == 32);

/// Whether a contact is its pair's first, known only when a behaviour of either side asked for the test.
struct IsFirstCollisionFrame {
    std::optional<bool> value;

    static IsFirstCollisionFrame Unknown() { return {}; }
    static IsFirstCollisionFrame OfBool(bool b) { return {b}; }
    /// Throws std::logic_error when the test was not asked for.
    [[nodiscard]] bool Get() const;
};

} // namespace sim
