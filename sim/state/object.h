#pragma once

#include "platform/kit/physics/static_collider_index.h"
#include "sim/state/alignment.h"
#include "sim/state/entity_ref.h"

#include <cstdint>
#include <string>

namespace sim {

struct Behavior;
class BehaviorTemplate;
struct Entity;
struct IsFirstCollisionFrame;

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

    /// The entity in `Frame::Current`, or null for a static, none or a vanished entity.
    [[nodiscard]] Entity* GetEntity() const;
    /// Statics always exist; none never; a dynamic object while its entity resolves.
    [[nodiscard]] bool Exists() const;
    /// A static collider's trigger flag, or the entity's body's.
    [[nodiscard]] bool IsTrigger() const;
    /// The contact veto of this side: the collider's slot for a static, `Entity::CollidesWith` for an entity.
    [[nodiscard]] bool CollidesWith(const Object& collided) const;
    [[nodiscard]] bool StaticCollidesWith(const Object& collided) const;
    /// Whether a behaviour of this side needs the first-contact flag.
    [[nodiscard]] bool DoExtraChecksForCollisionEnter() const;
    /// The map's static-collider record at the index; throws for a non-static object or an index past the map.
    [[nodiscard]] kit::StaticCollider2D StaticCollider() const;
    /// The collider's or the entity's position. Throws std::invalid_argument "This method does not accept
    /// Object.none" for none, and NullReferenceError for an entity that no longer exists.
    [[nodiscard]] kit::FPVector2 Position() const;
    /// (0, 1) turned by the collider's or the entity's rotation; the same failures as `Position`.
    [[nodiscard]] kit::FPVector2 Forward() const;
    /// A character's mind's side, a caster-carrying entity's caster side, else none.
    [[nodiscard]] sim::Alignment GetAlignment() const;
    /// Attaches a behaviour: the static slot, or the entity's first free slot (`AddNewCopy`). Throws
    /// std::invalid_argument "Can't AddComponent on a null object" for none; null for a vanished entity.
    Behavior* AddComponent(BehaviorTemplate* template_) const;
    /// The static slot when free; a warning "Could not find space to add " + class + "." and null when taken.
    Behavior* AddComponent_Static(BehaviorTemplate* template_) const;
    /// Hands a contact to this side's owner: a static collider's slot, or the entity's kind's contact hook.
    void CollisionCallbacks(const Object& collided, IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) const;
    void StaticCollisionCallbacks(const Object& collided, IsFirstCollisionFrame firstCollisionFrame,
                                  bool isTrigger) const;

    /// The contact hook of one entity kind.
    using KindCollision = void (*)(Entity* entity, const Object& collided, IsFirstCollisionFrame firstCollisionFrame,
                                   bool isTrigger);
    /// Sets the contact hook of a kind; active objects hand contacts to their behaviour slots unless replaced. A
    /// contact of a kind without a hook raises InvalidCastError "Unhandled EntityType " + the kind.
    static void SetKindCollision(EntityTypes kind, KindCollision hook);
};
#pragma pack(pop)
static_assert(sizeof(Object) == 16);

inline const Object Object::none{};

} // namespace sim
