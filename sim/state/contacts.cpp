/*
 * Answers the handler's questions about one side of a contact and then delivers the contact to
 * that side's behaviours. A static side is resolved by its collider index, in the map or in the
 * frame's static behaviour slots; a dynamic side is resolved through its entity. Delivery to an
 * entity goes through a table of hooks by kind, in which only ActiveObject is filled at the start,
 * so other kinds need `SetKindCollision` before their first contact.
 */
#include "platform/kit/log.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/object.h"

#include <array>

/// The contact operations of `Object` that the collision handler relies on.
namespace sim {
namespace {

void ActiveObjectCollision(Entity* entity, const Object& collided, IsFirstCollisionFrame first, bool isTrigger) {
    const Object self = Object::Dynamic(entity->EntityRef());
    for (Behavior* slot : ActiveComponents(entity)) slot->Collision(self, collided, first, isTrigger);
}

// Built on first use, so a registration made during static initialisation still finds the table
// ready. The extra element lets a kind's number serve directly as the index.
std::array<Object::KindCollision, EntityKindCount + 1>& KindHooks() {
    static std::array<Object::KindCollision, EntityKindCount + 1> hooks = [] {
        std::array<Object::KindCollision, EntityKindCount + 1> initial{};
        initial[static_cast<std::size_t>(EntityTypes::ActiveObject)] = &ActiveObjectCollision;
        return initial;
    }();
    return hooks;
}

Frame& CurrentFrame() {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    return *Frame::Current;
}

Behavior* StaticSlot(const Object& object) {
    return CurrentFrame().Global()->StaticsAt(object.StaticColliderIdx());
}

} // namespace

// The check comes before the indexing, which has no bounds test of its own. A later call replaces
// the earlier hook, and a null hook makes contacts of that kind throw.
void Object::SetKindCollision(EntityTypes kind, KindCollision hook) {
    if (!IsKind(kind)) throw std::out_of_range("SetKindCollision: not a kind");
    KindHooks()[static_cast<std::size_t>(kind)] = hook;
}

// Gives null outside a frame, whereas the static lookups throw there; callers decide whether a
// missing entity is an error.
Entity* Object::GetEntity() const {
    return IsDynamic() && Frame::Current != nullptr ? Frame::Current->GetEntity(Data.entityRef) : nullptr;
}

bool Object::Exists() const {
    if (isStatic) return true;
    return GetEntity() != nullptr;
}

bool Object::IsTrigger() const {
    if (isStatic) {
        const kit::Map* map = CurrentFrame().Map();
        const auto index = static_cast<std::size_t>(Data.staticColliderIdx);
        // A missing map or an index past its colliders counts as no trigger; a negative index
        // becomes a huge `size_t` and fails the same bound.
        return map != nullptr && index < map->StaticColliders.size() && map->StaticColliders[index].Collider.IsTrigger;
    }
    Entity* entity = GetEntity();
    const kit::PhysicsBody2D* body = entity != nullptr ? Entity::GetDynamicBody(entity) : nullptr;
    return body != nullptr && (body->Flags & kit::BodyIsTrigger) != 0;
}

bool Object::CollidesWith(const Object& collided) const {
    if (isStatic) return StaticCollidesWith(collided);
    Entity* entity = GetEntity();
    if (entity == nullptr) throw NullReferenceError("CollidesWith of an object without an entity");
    return Entity::CollidesWith(entity, collided);
}

bool Object::StaticCollidesWith(const Object& collided) const {
    Behavior* slot = StaticSlot(*this);
    BehaviorTemplate* template_ = slot->Template();
    auto* overrides = template_ != nullptr ? template_->As<CollisionOverrides>() : nullptr;
    // Colliding is the default: only a template that provides `CollisionOverrides` can refuse.
    return overrides == nullptr || overrides->CollidesWith(*this, collided);
}

bool Object::DoExtraChecksForCollisionEnter() const {
    if (isStatic) {
        const BehaviorTemplate* held = StaticSlot(*this)->Template();
        return held != nullptr && held->DoExtraChecksForCollisionEnter();
    }
    Entity* entity = GetEntity();
    // A missing entity merely asks for no extra checks here, while `CollidesWith` and
    // `CollisionCallbacks` throw for it.
    if (entity == nullptr) return false;
    for (Behavior* slot : ActiveComponents(entity))
        if (slot->Template()->DoExtraChecksForCollisionEnter()) return true;
    return false;
}

void Object::CollisionCallbacks(const Object& collided, IsFirstCollisionFrame firstCollisionFrame,
                                bool isTrigger) const {
    if (isStatic) {
        StaticCollisionCallbacks(collided, firstCollisionFrame, isTrigger);
        return;
    }
    Entity* entity = GetEntity();
    if (entity == nullptr) throw NullReferenceError("A contact of an object without an entity");
    const KindCollision hook = KindHooks()[static_cast<std::size_t>(entity->Type())];
    if (hook == nullptr) throw InvalidCastError("Unhandled EntityType " + KindName(entity->Type()));
    hook(entity, collided, firstCollisionFrame, isTrigger);
}

void Object::StaticCollisionCallbacks(const Object& collided, IsFirstCollisionFrame firstCollisionFrame,
                                      bool isTrigger) const {
    // Tested before the slot is looked up, so a static pair is reported even when the slot is
    // inactive.
    if (collided.isStatic)
        throw std::logic_error(kit::Format("Static-static collisions shouldn't happen. Idxs {0} and {1} collided.",
                                           Data.staticColliderIdx, collided.Data.staticColliderIdx));
    Behavior* slot = StaticSlot(*this);
    if (slot->active) slot->Collision(Object::Static(Data.staticColliderIdx), collided, firstCollisionFrame, isTrigger);
}

} // namespace sim
