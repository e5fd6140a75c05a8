/*
 * Puts the two sides of a contact into one order, so that a pair reported either way round gives
 * the same value. The hash and the stream format both depend on that order.
 */
#include "sim/state/collision.h"

#include <stdexcept>

namespace sim {
namespace {

int Rank(const Object& o) {
    if (o.IsDynamic()) return 2;
    if (o.IsStatic()) return 1;
    return 0;
}

} // namespace

bool Collision::Greater(EntityRef a, EntityRef b) {
    if (a._index != b._index) return a._index > b._index;
    if (a._type != b._type) return a._type > b._type;
    return a._version > b._version;
}

bool Collision::Greater(const Object& a, const Object& b) {
    const int rankA = Rank(a);
    const int rankB = Rank(b);
    // Rank decides before any index: a dynamic object precedes static collider 900 whatever its
    // own slot. Two objects of rank 0 never outrank each other.
    if (rankA != rankB) return rankA > rankB;
    if (rankA == 1) return a.Data.staticColliderIdx > b.Data.staticColliderIdx;
    if (rankA == 2) return Greater(a.Data.entityRef, b.Data.entityRef);
    return false;
}

Collision Collision::Create(const Object& a, const Object& b) {
    // The greater object becomes `EntityA`; for static colliders 3 and 7, that is 7 in both
    // argument orders.
    return Greater(a, b) ? Collision{a, b} : Collision{b, a};
}

std::int32_t Collision::GetHashCode() const {
    std::uint32_t h = 631;
    h = h * 31 + static_cast<std::uint32_t>(EntityA.GetHashCode());
    h = h * 31 + static_cast<std::uint32_t>(EntityB.GetHashCode());
    return static_cast<std::int32_t>(h);
}

void Collision::Serialize(Collision* value, kit::BitStream& stream) {
    Object::Serialize(&value->EntityA, stream);
    Object::Serialize(&value->EntityB, stream);
}

bool IsFirstCollisionFrame::Get() const {
    if (!value) throw std::logic_error("IsFirstCollisionFrame is not set up to have values for firstCollisionFrame");
    return *value;
}

} // namespace sim
