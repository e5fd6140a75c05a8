/*
 * Answers, for one pair of objects, whether their contact counts: a false from CollidesWith
 * rejects it. The answers come from the template's fields and the live objects, with no use of
 * behaviour state. Static objects are looked up in the map by collider index, dynamic ones through
 * the components of their entity. Except in IgnoreCollisions, which rejects everything, a collided
 * object that lacks the data to be judged is let through as a normal contact.
 */
#include "sim/behaviours/contact_filters.h"

#include "platform/kit/fp_math.h"
#include "sim/state/entity_behaviors.h"

namespace sim {
namespace {

const kit::Map::StaticCollider* StaticColliderOf(const Object& object) {
    const kit::Map* map = Frame::Current != nullptr ? Frame::Current->Map() : nullptr;
    // The cast to an unsigned type lets one bounds test cover both ends: an index of -1 becomes
    // the largest size_t and yields null.
    const auto index = static_cast<std::size_t>(object.StaticColliderIdx());
    return map != nullptr && index < map->StaticColliders.size() ? &map->StaticColliders[index] : nullptr;
}

} // namespace

void DirectionCollisionOverrides::Initialize(Behavior* slot, Behavior_DirectionCollisionOverrides* state,
                                             Object parent) {
    (void)state;
    // A static parent skips this test because its rotation comes from the map collider.
    if (parent.IsDynamic() && !ParentHasTransform2D::Check(*this, parent)) slot->Destroy(false);
}

bool DirectionCollisionOverrides::CollidesWith(Object parent, Object collided) {
    kit::FP rotation;
    if (parent.IsStatic()) {
        const kit::Map::StaticCollider* collider = StaticColliderOf(parent);
        rotation = collider != nullptr ? collider->Collider.Rotation : kit::FP::Zero;
    } else {
        Entity* entity = parent.GetEntity();
        const kit::Transform2D* transform = entity != nullptr ? Entity::GetTransform2D(entity) : nullptr;
        rotation = transform != nullptr ? transform->Rotation : kit::FP::Zero;
    }
    Entity* other = collided.GetEntity();
    const kit::PhysicsBody2D* body = other != nullptr ? Entity::GetDynamicBody(other) : nullptr;
    // Without a dynamic body there is no velocity to compare, so the contact stands.
    if (body == nullptr) return true;
    const kit::FPVector2 w = kit::FPMath::Rotate(onlyCollideWithThingsFromThisRelativeDirection, rotation);
    // With direction (0, 1) and no rotation, a velocity of (0, -5) gives -5 and collides, while
    // (0, 5) gives 5 and passes. The comparison is strict, so a body at rest gives 0 and passes
    // too.
    return kit::FPVector2::Dot(w, body->Velocity) < kit::FP::Zero;
}

bool HasComponentCollisionOverrides::CollidesWith(Object parent, Object collided) {
    (void)parent;
    auto* character = CastTo<Character>(collided.GetEntity());
    if (character == nullptr) return true;
    for (Behavior* slot : ActiveComponents(&character->_entity))
        for (const BehaviorTemplateLink& link : ignoreCollisionsFor)
            if (link.Guid && *link.Guid == slot->Template()->Guid()) return false;
    return true;
}

bool IgnoreCollisionWithLayer::CollidesWith(Object parent, Object collided) {
    (void)parent;
    if (collided.IsStatic()) {
        const kit::Map::StaticCollider* collider = StaticColliderOf(collided);
        return collider == nullptr || collider->Collider.Layer != ignoreLayer.LayerIndex();
    }
    Entity* other = collided.GetEntity();
    const kit::PhysicsBody2D* body = other != nullptr ? Entity::GetDynamicBody(other) : nullptr;
    return body == nullptr || body->Layer != ignoreLayer.LayerIndex();
}

bool EntityFilterCollisionOverrides::CollidesWith(Object parent, Object collided) {
    if (!collided.IsDynamic()) return true;
    return !ignoreCollisionsFor.Includes(parent, collided.GetEntity());
}

bool IgnoreCollisions::CollidesWith(Object parent, Object collided) {
    (void)parent, (void)collided;
    return false;
}

} // namespace sim
