/*
 * Reads position and facing from one of two sources: the current frame's map for static colliders,
 * the transform component for entities. The source is looked up again at each call, so results
 * follow the frame being simulated. A failed lookup gives the zero vector; only `ObjectPosition`
 * throws, and only for the empty object.
 */
#include "sim/behaviours/object_pose.h"

#include "platform/kit/fp_math.h"
#include "sim/state/entity.h"
#include "sim/state/frame.h"

#include <stdexcept>

namespace sim {
namespace {

const kit::StaticCollider2D* ColliderOf(const Object& obj) {
    Frame* frame = Frame::Current;
    const kit::Map* map = frame != nullptr ? frame->Map() : nullptr;
    const std::int32_t index = obj.Data.staticColliderIdx;
    // The negative test must come before the index is converted to an unsigned size below, where
    // -1 would become a huge number. With three colliders, 0 to 2 pass.
    if (map == nullptr || index < 0 || index >= static_cast<std::int32_t>(map->StaticColliders.size())) return nullptr;
    return &map->StaticColliders[static_cast<std::size_t>(index)].Collider;
}

const kit::Transform2D* TransformOf(const Object& obj) {
    Entity* entity = obj.GetEntity();
    return entity != nullptr ? Entity::GetTransform2D(entity) : nullptr;
}

} // namespace

kit::FPVector2 ForwardOf(kit::FP rotation) {
    return kit::FPMath::Forward(rotation);
}

kit::FPVector2 ObjectPosition(const Object& obj) {
    if (!obj.IsStatic() && !obj.IsDynamic()) throw std::logic_error("This method does not accept Object.none");
    if (obj.IsStatic()) {
        const kit::StaticCollider2D* collider = ColliderOf(obj);
        return collider != nullptr ? collider->Position : kit::FPVector2::Zero;
    }
    const kit::Transform2D* transform = TransformOf(obj);
    return transform != nullptr ? transform->Position : kit::FPVector2::Zero;
}

kit::FPVector2 ObjectForward(const Object& obj) {
    if (obj.IsStatic()) {
        const kit::StaticCollider2D* collider = ColliderOf(obj);
        return collider != nullptr ? ForwardOf(collider->Rotation) : kit::FPVector2::Zero;
    }
    const kit::Transform2D* transform = TransformOf(obj);
    return transform != nullptr ? ForwardOf(transform->Rotation) : kit::FPVector2::Zero;
}

bool ObjectHasPose(const Object& obj) {
    return obj.IsStatic() || TransformOf(obj) != nullptr;
}

} // namespace sim
