/*
 * Attaches behaviours to an entity's fixed slots, finds them again by GUID and lets them veto
 * collisions. A lookup walks the slots in order, so the lowest matching slot wins; attaching
 * reuses the lookup for its duplicate policies and otherwise takes the lowest free slot. When no
 * slot is free, the caller gets null and the log gets a list of what holds them. The health check
 * reads state through `Frame::Current`, so that frame has to be set for a dead character to be
 * recognised.
 */
#include "sim/state/entity_behaviors.h"

#include "platform/kit/log.h"

namespace sim {
namespace {

// Builds the parent from the entity's versioned reference, not its address; initialising,
// resetting and the collision veto all name the parent this way. The entity is dereferenced, so
// callers check for null first.
Object ParentOf(Entity* entity) {
    return Object::Dynamic(entity->EntityRef());
}

// Needs a non-null entity and template, which `AddComponent` has checked before it gets here. For
// a kind without behaviour slots the loop does not run and the list stays empty.
void WarnNoSpace(Entity* entity, BehaviorTemplate* template_) {
    const std::string kind = KindName(entity->Type());
    std::string text = kit::Format("Could not find space to add {0} to {1}", template_->ClassName(), kind);
    text += "\nCurrent behaviors are:\n";
    const int size = Entity::BehaviorsSize(entity);
    for (int i = 0; i < size; ++i) {
        // A slot may have no template asset to show; it still gets a line, with blank texts, so
        // that the list has one line per slot.
        const BehaviorTemplate* held = Entity::Behaviors(entity, i)->template_.Asset();
        const std::string guid = held != nullptr ? held->Guid() : std::string();
        const std::string name = held != nullptr ? held->ClassName() : std::string();
        text += kit::Format("{0} ({1}", guid, name);
        text += "\n";
    }
    kit::Log::Warn(text);
}

} // namespace

Behavior* Entity::AddComponent(Entity* entity, BehaviorTemplate* template_, BehaviorIfAlreadyExists policy) {
    if (entity == nullptr || template_ == nullptr) throw NullReferenceError("AddComponent with null");
    // `AddNewCopy` skips the lookup, so one entity can hold several slots with the same GUID. The
    // other two policies act on the first of them and leave later copies alone.
    if (policy != BehaviorIfAlreadyExists::AddNewCopy) {
        // Without a match both policies fall through to the free slot search, so they still attach
        // the template the first time.
        if (Behavior* existing = GetComponent(entity, template_->Guid())) {
            if (policy == BehaviorIfAlreadyExists::ResetExisting) existing->Reset(ParentOf(entity));
            return existing;
        }
    }
    // A `Mind`, for example, has size 0: the loop is skipped and the call ends in the warning and
    // null.
    const int size = BehaviorsSize(entity);
    for (int i = 0; i < size; ++i) {
        Behavior* slot = Behaviors(entity, i);
        // Slots are reused from the front, so slot order is not attach order: with slots 0 to 2 in
        // use and slot 1 ended, the next behaviour lands in 1, ahead of the older one in 2.
        // Lookups and the collision veto follow slot order.
        if (slot->active) continue;
        Behavior::Initialize(slot, template_, ParentOf(entity));
        return slot;
    }
    WarnNoSpace(entity, template_);
    return nullptr;
}

Behavior* Entity::GetComponent(Entity* entity, std::string_view guid) {
    // The loop returns on its first pass. A null entity or a kind without slots gives an empty
    // walk, so the answer is null and nothing is thrown.
    for (Behavior* slot : Components(entity, guid)) return slot;
    return nullptr;
}

bool Entity::CollidesWith(Entity* entity, const Object& collided) {
    if (entity == nullptr) throw NullReferenceError("CollidesWith on null");
    if (entity->Type() == EntityTypes::Character) {
        // `FindState` gives null when there is no current frame or no resolvable health state;
        // such a character counts as alive and goes on to the overrides. A remaining value of
        // exactly 0 counts as dead.
        const Behavior_Health* health = FindState<Behavior_Health>(entity);
        if (health != nullptr && health->Fields.remaining <= 0) return false;
    }
    // Reached by living characters and by active objects whatever their health. Templates that are
    // not `CollisionOverrides` are skipped, and the first refusal ends the walk, so later
    // overrides are not asked.
    for (Behavior* slot : ActiveComponents(entity)) {
        if (auto* overrides = slot->Template()->As<CollisionOverrides>();
            overrides != nullptr && !overrides->CollidesWith(ParentOf(entity), collided))
            return false;
    }
    return true;
}

} // namespace sim
