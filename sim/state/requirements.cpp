/*
 * Decides whether an object can carry something that depends on its kind or on its entity's parts,
 * and logs an error when it cannot. Each requirement pairs a silent predicate with two generated
 * Check overloads that add the report. Predicates that look into an entity resolve it through
 * Frame::Current, so their answer depends on the frame current at the call.
 */
#include "sim/state/requirements.h"

#include "platform/kit/log.h"
#include "sim/state/entity_behaviors.h"

namespace sim {
namespace {

// Null for a static collider, for none, or while no frame is current.
Entity* DynamicEntity(const Object& parent) {
    return parent.IsDynamic() && Frame::Current != nullptr ? Frame::Current->GetEntity(parent.GetEntityRef()) : nullptr;
}

// The null check comes first, so a test may use its entity freely; an unresolved parent simply
// fails.
template <class Test>
bool DynamicWith(const Object& parent, Test test) {
    Entity* entity = DynamicEntity(parent);
    return entity != nullptr && test(entity);
}

bool PassesStaticParent(const Object& parent) {
    return parent.IsStatic();
}
// Looks at the reference alone: it passes without a current frame and does not ask whether the
// entity still exists, unlike the checks below.
bool PassesDynamicParent(const Object& parent) {
    return parent.IsDynamic();
}
bool PassesParentHasTransform2D(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return Entity::GetTransform2D(e) != nullptr; });
}
bool PassesParentHasDynamicBody(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return Entity::GetDynamicBody(e) != nullptr; });
}
bool PassesParentHasCaster(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return Entity::FindState<Behavior_Caster>(e) != nullptr; });
}
bool PassesParentHasHealth(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return Entity::FindState<Behavior_Health>(e) != nullptr; });
}
bool PassesParentHasFPResource(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return Entity::FindState<Behavior_FPResource>(e) != nullptr; });
}
bool PassesAttachedToCharacter(const Object& parent) {
    return DynamicWith(parent, [](Entity* e) { return e->Type() == EntityTypes::Character; });
}

// The message is a format string that receives the caller's type name as argument 0. The result is
// handed back so that Check can return it directly.
bool Report(bool passed, std::string_view message, std::string_view callerType) {
    if (!passed) kit::Log::Error(kit::Format(message, callerType));
    return passed;
}

} // namespace

// Binds each requirement to the predicate named Passes plus its name, so a new entry in
// SIM_REQUIREMENTS needs such a function above. The asset overload asks for the class name only
// after the predicate has failed.
#define SIM_DEFINE_REQUIREMENT(Name, message)                                                                          \
    bool Name::Check(std::string_view callerType, const Object& parent) {                                              \
        return Report(Passes##Name(parent), Message, callerType);                                                      \
    }                                                                                                                  \
    bool Name::Check(const kit::Asset& caller, const Object& parent) {                                                 \
        return Passes##Name(parent) || Report(false, Message, caller.ClassName());                                     \
    }
SIM_REQUIREMENTS(SIM_DEFINE_REQUIREMENT)
#undef SIM_DEFINE_REQUIREMENT

} // namespace sim
