/*
 * Limits how many active objects a character can have in the world at once. When an object
 * receives its caster, Carried looks up the matching carrier on the caster's character and
 * registers the object in one of its places. Places are not cleared when an object goes: both
 * registering and counting ask the frame whether the stored reference still names an entity.
 */
#include "sim/behaviours/carrying.h"

#include "platform/kit/log.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/errors.h"

namespace sim {

bool CarrierResource::AddCarried(Behavior_CarrierResource* state, EntityRef reference) {
    if (state == nullptr) return false;
    // Converted before the search, so a reference of the wrong kind throws before any place has
    // changed.
    const EntityRefActiveObject typed(reference);
    for (EntityRefActiveObject& place : state->Fields.carried) {
        // A place is free once its entity is gone. With live, gone, live, live the new object
        // takes index 1, and the count rises from 3 to 4.
        if (Frame::Current->GetEntity(place) != nullptr) continue;
        place = typed;
        return true;
    }
    kit::Log::Warn("No more space to track a carried object");
    return false;
}

int CarrierResource::CarriedCount(const Behavior_CarrierResource* state) {
    if (state == nullptr) return 0;
    int count = 0;
    for (const EntityRefActiveObject& place : state->Fields.carried)
        if (Frame::Current->GetEntity(place) != nullptr) ++count;
    return count;
}

EntityRefActiveObject& CarrierResource::carried(Behavior_CarrierResource* state, int index) {
    if (index < 0 || index >= Behavior_CarrierResourceFields::carriedSize) throw ArgumentOutOfRangeError("index");
    return state->Fields.carried[index];
}

Behavior_CarrierResource* CarrierResource::Find(Entity* entity, const BehaviorTemplateLink& carrier) {
    // The GUID is optional and is dereferenced below, so an unset link must end here as no
    // carrier.
    if (!carrier.Guid) return nullptr;
    return Entity::GetComponentState<CarrierResource, Behavior_CarrierResource>(entity, carrier.Guid->c_str());
}

void Carried::InitializeCaster(Behavior* slot, Behavior_Carried* state, Object parent, Behavior_CasterFields caster,
                               kit::FP chargeTime) {
    (void)slot, (void)chargeTime;
    if (state == nullptr) return;
    // Only active objects fit a carrier's places.
    if (parent.GetEntityRef().Type() != EntityTypes::ActiveObject) {
        kit::Log::Error(ClassName() + " behavior must be attached to an active object");
        return;
    }
    // Without a carrier of that template there is no limit to count against: the object stays.
    Behavior_CarrierResource* carrier =
        CarrierResource::Find(Frame::Current->GetEntity(caster.character), carrierResource);
    if (carrier == nullptr) return;
    if (CarrierResource::AddCarried(carrier, parent.GetEntityRef())) return;
    kit::Log::Warn("Failed to add Carried to " + caster.character.ToString());
    // The object already exists when it is registered, so the limit is kept by removing the
    // newcomer; the objects already counted stay.
    Frame::Current->DestroyEntity(parent.GetEntityRef());
}

} // namespace sim
