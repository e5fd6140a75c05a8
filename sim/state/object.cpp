/*
 * Builds, compares, hashes, prints and serializes the value that names a static collider, an
 * entity or nothing. The isStatic flag decides which union member is meant, and the code here
 * checks it before treating the payload as one or the other, except where hashing and serializing
 * take both.
 */
#include "sim/state/object.h"

#include "platform/kit/log.h"

#include <stdexcept>

namespace sim {

std::int32_t Object_Union::GetHashCode() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(entityRef.GetHashCode()) * 31 +
                                     static_cast<std::uint32_t>(staticColliderIdx) + 846641);
}

Object Object::Static(std::int32_t colliderIdx) {
    Object result;
    result.isStatic = true;
    // Overwrites only the shared index; the rest of the reference keeps its default, so equal
    // statics built here also hash alike.
    result.Data.staticColliderIdx = colliderIdx;
    return result;
}

Object Object::Dynamic(EntityRef ref) {
    Object result;
    result.Data.entityRef = ref;
    return result;
}

std::int32_t Object::StaticColliderIdx() const {
    if (!isStatic) throw std::logic_error("Called StaticColliderIdx on non-static collidee");
    return Data.staticColliderIdx;
}

bool operator==(const Object& a, const Object& b) {
    if (a.isStatic != b.isStatic) return false;
    return a.isStatic ? a.Data.staticColliderIdx == b.Data.staticColliderIdx : a.Data.entityRef == b.Data.entityRef;
}

std::int32_t Object::GetHashCode() const {
    // Unsigned arithmetic lets the sum wrap without undefined behaviour.
    const std::uint32_t h = (isStatic ? 1u : 0u) + static_cast<std::uint32_t>(Data.entityRef.GetHashCode());
    return static_cast<std::int32_t>(h * 31 + static_cast<std::uint32_t>(Data.staticColliderIdx) + 1695204);
}

std::string Object::ToString() const {
    if (isStatic) return kit::Format("Static {{ colliderIdx = {0} }}", Data.staticColliderIdx);
    if (IsDynamic()) return kit::Format("Entity {{ entityRef = {0} }}", Data.entityRef.ToString());
    return "None";
}

void Object::Serialize(Object* value, kit::BitStream& stream) {
    stream.Serialize(value->isStatic);
    stream.Serialize(value->Data.staticColliderIdx);
    // Overlaps the index handled just before, so on reading the reference lands on the same
    // storage last.
    EntityRef::Serialize(&value->Data.entityRef, stream);
}

} // namespace sim
