/*
 * Answers questions about an Object by branching on its kind. A static one is looked up by index
 * in the current map's colliders, a dynamic one through its entity, and Position and Forward
 * reject an object that is neither. AddComponent branches the same way: an entity gets another
 * behaviour copy, while a static collider uses a slot in the frame's global state.
 */
#include "platform/kit/assets/map.h"
#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/characters/mind_access.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/frame.h"
#include "sim/state/object.h"

#include <stdexcept>

/// The world queries of `Object`: where a thing is, which way it faces, whose side it is on, and attaching
/// behaviours to it.
namespace sim {

namespace {

// Each throw copies this shared object, so callers catch an ordinary std::invalid_argument.
const std::invalid_argument& NoneUnsupported() {
    static const std::invalid_argument error("This method does not accept Object.none");
    return error;
}

// The reference points at the entity's own transform, so read from it at once and do not keep it.
const kit::Transform2D& TransformOf(const Object& object) {
    Entity* entity = object.GetEntity();
    if (entity == nullptr) throw NullReferenceError("The object's entity no longer exists");
    const kit::Transform2D* transform = Entity::GetTransform2D(entity);
    if (transform == nullptr) throw NullReferenceError("The object's entity has no transform");
    return *transform;
}

} // namespace

kit::StaticCollider2D Object::StaticCollider() const {
    const std::int32_t index = StaticColliderIdx();
    const kit::Map* map = Frame::Current != nullptr ? Frame::Current->Map() : nullptr;
    if (map == nullptr) throw NullReferenceError("No map is loaded");
    // The sign is tested before the cast, because a negative index would turn into a huge unsigned
    // value.
    if (index < 0 || static_cast<std::size_t>(index) >= map->StaticColliders.size())
        throw std::out_of_range("Index was outside the bounds of the array.");
    return map->StaticColliders[static_cast<std::size_t>(index)].Collider;
}

kit::FPVector2 Object::Position() const {
    if (isStatic) return StaticCollider().Position;
    if (!IsDynamic()) throw NoneUnsupported();
    return TransformOf(*this).Position;
}

kit::FPVector2 Object::Forward() const {
    if (isStatic) return kit::FPMath::Forward(StaticCollider().Rotation);
    if (!IsDynamic()) throw NoneUnsupported();
    return kit::FPMath::Forward(TransformOf(*this).Rotation);
}

// A missing entity yields None here, where Position and Forward throw. A character answers with
// its mind's alignment; another entity that supports behaviours answers with the one recorded in
// its Behavior_Caster state, if it has one.
sim::Alignment Object::GetAlignment() const {
    Entity* entity = GetEntity();
    if (entity == nullptr) return Alignment::None;
    if (auto* character = CastTo<sim::Character>(entity)) return MindAccess::AlignmentOf(character->Fields.Mind);
    if (!Entity::SupportsDynamicBehaviors(entity)) return Alignment::None;
    if (auto* caster = Entity::FindState<Behavior_Caster>(entity)) return caster->Fields.alignment;
    return Alignment::None;
}

Behavior* Object::AddComponent(BehaviorTemplate* template_) const {
    if (isStatic) return AddComponent_Static(template_);
    if (!IsDynamic()) throw std::invalid_argument("Can't AddComponent on a null object");
    Entity* entity = GetEntity();
    // A vanished entity gives null, while an object that never named one throws above; callers
    // must expect both.
    if (entity == nullptr) return nullptr;
    return Entity::AddComponent(entity, template_, Entity::BehaviorIfAlreadyExists::AddNewCopy);
}

Behavior* Object::AddComponent_Static(BehaviorTemplate* template_) const {
    if (Frame::Current == nullptr) throw NullReferenceError("No frame is being simulated");
    if (template_ == nullptr) throw NullReferenceError("AddComponent with null");
    Behavior* slot = Frame::Current->Global()->StaticsAt(StaticColliderIdx());
    // A static collider has a single slot, so a second behaviour is refused with a warning and
    // null, whatever its template.
    if (slot->active) {
        kit::Log::Warn("Could not find space to add " + template_->ClassName() + ".");
        return nullptr;
    }
    Behavior::Initialize(slot, template_, *this);
    return slot;
}

} // namespace sim
