#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/object.h"

#include <string_view>

/// The checks with which a behaviour tests the object it is being attached to. A failed check logs its error
/// with the behaviour's class name and answers false.
namespace sim {

#define SIM_REQUIREMENTS(X)                                                                                            \
    X(StaticParent, "{0} behavior must be attached to a static object")                                                \
    X(DynamicParent, "{0} behavior must be attached to a dynamic object")                                              \
    X(ParentHasTransform2D, "{0} behavior is attached to an object without a Transform2D component")                   \
    X(ParentHasDynamicBody, "{0} behavior is attached to an object without a DynamicBody component")                   \
    X(ParentHasCaster, "{0} behavior is attached to an object without a Caster behavior")                              \
    X(ParentHasHealth, "{0} behavior is attached to an object without a Health behavior")                              \
    X(ParentHasFPResource, "{0} behavior is attached to an object without a FPResource behavior")                      \
    X(AttachedToCharacter, "{0} behavior must be attached to a character")

#define SIM_DECLARE_REQUIREMENT(Name, message)                                                                         \
    struct Name {                                                                                                      \
        static constexpr std::string_view Message = message;                                                           \
        static bool Check(std::string_view callerType, const Object& parent);                                          \
        /* The caller's class name is worked out only when the check fails: attaching is on the hot path. */           \
        static bool Check(const kit::Asset& caller, const Object& parent);                                             \
    };
SIM_REQUIREMENTS(SIM_DECLARE_REQUIREMENT)
#undef SIM_DECLARE_REQUIREMENT

} // namespace sim
