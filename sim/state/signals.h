/*
 * Lets simulation code announce an event without knowing which systems care about it. A caller
 * raises a signal on the frame's dispatcher; the method passes its receiver list and a member
 * pointer to one of two private templates, which call the handlers of the enabled systems one
 * after another. The interfaces, methods and lists for entity kinds are generated from
 * SIM_ENTITY_KINDS, so a kind added there gets its signals in all these places. The lists point at
 * the systems without owning them, so the systems must outlive the dispatcher.
 */
#pragma once

#include "sim/state/collision_info.h"
#include "sim/state/entities.h"
#include "sim/state/entity_ref.h"
#include "sim/state/system_base.h"

#include <memory>
#include <vector>

namespace sim {

// Only references to a frame appear here, so the declaration is enough. Enabled needs the full
// class and is therefore defined in the source.
class Frame;

/// The signal interfaces: a system receives a signal exactly when it implements the signal's interface, and
/// only while it is enabled, in system order.
class ISignalTakeHit {
public:
    virtual ~ISignalTakeHit() = default;
    // The frame passed is the one the dispatcher was built for.
    virtual void TakeHit(Frame& f, EntityRefCharacter who) = 0;
};
// The victim comes as a general EntityRef, so a handler that cares about one kind has to find out
// the kind itself.
class ISignalObjectDied {
public:
    virtual ~ISignalObjectDied() = default;
    virtual void ObjectDied(Frame& f, EntityRef what, EntityRefMind killer) = 0;
};
class ISignalReviveCompleted {
public:
    virtual ~ISignalReviveCompleted() = default;
    virtual void ReviveCompleted(Frame& f, EntityRefResurrectionPoint resPoint) = 0;
};
// Separate from ReviveCompleted: raising one does not reach the receivers of the other, so code
// that wants both audiences has to raise both.
class ISignalReviveCompletedWithCharacterInfo {
public:
    virtual ~ISignalReviveCompletedWithCharacterInfo() = default;
    virtual void ReviveCompletedWithCharacterInfo(Frame& f, EntityRefResurrectionPoint resPoint,
                                                  EntityRefCharacter reviver, EntityRefCharacter revived) = 0;
};

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_SIGNAL_INTERFACES(Kind, id, capacity, bytes, members)                                                 \
    class ISignalOn##Kind##Created {                                                                                   \
    public:                                                                                                            \
        virtual ~ISignalOn##Kind##Created() = default;                                                                 \
        virtual void On##Kind##Created(Frame& f, Kind* entity) = 0;                                                    \
    };                                                                                                                 \
    class ISignalOn##Kind##Destroy {                                                                                   \
    public:                                                                                                            \
        virtual ~ISignalOn##Kind##Destroy() = default;                                                                 \
        virtual void On##Kind##Destroy(Frame& f, Kind* entity) = 0;                                                    \
    };
// NOLINTEND(bugprone-macro-parentheses)
SIM_ENTITY_KINDS(SIM_KIND_SIGNAL_INTERFACES)
#undef SIM_KIND_SIGNAL_INTERFACES

class ISignalOnPlayerDataSet {
public:
    virtual ~ISignalOnPlayerDataSet() = default;
    // Unlike the signals above, this one and those below pass no frame; a handler reaches the
    // state through the current frame.
    virtual void OnPlayerDataSet(int player) = 0;
};
// Not tied to a kind, unlike the generated Created signals: the handler gets the common entity
// part and must work out the kind.
class ISignalOnEntityCreated {
public:
    virtual ~ISignalOnEntityCreated() = default;
    virtual void OnEntityCreated(Entity* entity) = 0;
};
class ISignalOnEntityDestroy {
public:
    virtual ~ISignalOnEntityDestroy() = default;
    virtual void OnEntityDestroy(Entity* entity) = 0;
};
class ISignalOnCollisionStatic {
public:
    virtual ~ISignalOnCollisionStatic() = default;
    // The info is the handler's own copy, so changes to its fields don't reach later receivers.
    // The copies do share one pointer to the ignore flag, which is how an answer gets back to the
    // physics step.
    virtual void OnCollisionStatic(StaticCollisionInfo info) = 0;
};
// One signal carries both entities, so a handler looking for a certain kind has to test EntityA
// and EntityB.
class ISignalOnCollisionDynamic {
public:
    virtual ~ISignalOnCollisionDynamic() = default;
    virtual void OnCollisionDynamic(DynamicCollisionInfo info) = 0;
};
// The physics listener chooses between this and the static collision signal by the contact's
// trigger test, so one call to the listener raises one of the two.
class ISignalOnTriggerStatic {
public:
    virtual ~ISignalOnTriggerStatic() = default;
    virtual void OnTriggerStatic(StaticCollisionInfo info) = 0;
};
class ISignalOnTriggerDynamic {
public:
    virtual ~ISignalOnTriggerDynamic() = default;
    virtual void OnTriggerDynamic(DynamicCollisionInfo info) = 0;
};
/// Nothing raises it: no kind has a nav-mesh agent.
class ISignalOnNavMeshTargetReached {
public:
    virtual ~ISignalOnNavMeshTargetReached() = default;
};

using SystemList = std::vector<std::unique_ptr<SystemBase>>;

/// One receiver of a signal: the handler and the system whose enabled bit decides whether it is called.
template <class I>
struct SignalReceiver {
    // The same object as `system`, seen through the signal's interface. The pointer is kept from
    // the cast made at construction.
    I* handler;
    const SystemBase* system;
};
template <class I>
using Receivers = std::vector<SignalReceiver<I>>;

/// The signal dispatcher of one frame: the receivers of each signal in system order, built once with the frame.
/// Each receiver is tested against this frame's enabled set when it is reached. Dispatch catches nothing: an
/// error leaves the dispatch and reaches the code that raised the signal.
class FrameSignals {
public:
    // The lists are a snapshot: a system added to `systems` afterwards receives nothing from this
    // dispatcher.
    FrameSignals(Frame& frame, const SystemList& systems);

    void TakeHit(EntityRefCharacter who);
    void ObjectDied(EntityRef what, EntityRefMind killer);
    void ReviveCompleted(EntityRefResurrectionPoint resPoint);
    void ReviveCompletedWithCharacterInfo(EntityRefResurrectionPoint resPoint, EntityRefCharacter reviver,
                                          EntityRefCharacter revived);
    // Defined in the signals' source, so that the dispatch of each kind's signals is made there once.
    // NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds
#define SIM_KIND_DISPATCH(Kind, id, capacity, bytes, members)                                                          \
    void On##Kind##Created(Kind* entity);                                                                              \
    void On##Kind##Destroy(Kind* entity);
    // For the kind Character this declares OnCharacterCreated and OnCharacterDestroy.
    SIM_ENTITY_KINDS(SIM_KIND_DISPATCH)
#undef SIM_KIND_DISPATCH
    // NOLINTEND(bugprone-macro-parentheses)
    void OnPlayerDataSet(int player);
    void OnEntityCreated(Entity* entity);
    void OnEntityDestroy(Entity* entity);
    void OnCollisionStatic(const StaticCollisionInfo& info);
    void OnCollisionDynamic(const DynamicCollisionInfo& info);
    void OnTriggerStatic(const StaticCollisionInfo& info);
    void OnTriggerDynamic(const DynamicCollisionInfo& info);

    /// The kind signals by kind, for the frame's generic entity operations.
    template <class K>
    void KindCreated(K* entity);
    // Neither this nor KindCreated has a general body. The specialisations after the class forward
    // each kind to its named method, so a call with a type that is no kind fails to link instead
    // of being silently dropped.
    template <class K>
    void KindDestroy(K* entity);

private:
    [[nodiscard]] bool Enabled(const SystemBase* system) const;
    // The handler's parameters and the passed arguments are deduced apart, so an argument may be
    // of a type that merely converts to the parameter. Arguments are copied to each handler and
    // never moved, because the next receiver needs them too.
    template <class I, class... Args, class... Passed>
    void Dispatch(const Receivers<I>& receivers, void (I::*handler)(Frame&, Args...), Passed... args) {
        // With receivers from systems 4, 9 and 12 and system 9 disabled, 4 is called and then 12.
        // With an empty list, raising the signal does nothing.
        for (const auto& receiver : receivers)
            if (Enabled(receiver.system)) (receiver.handler->*handler)(_f, args...);
    }
    // The same walk for handlers without a frame parameter. The arguments come by const reference,
    // which saves a copy of the collision infos on the way in.
    template <class I, class... Args, class... Passed>
    void DispatchKit(const Receivers<I>& receivers, void (I::*handler)(Args...), const Passed&... args) {
        for (const auto& receiver : receivers)
            if (Enabled(receiver.system)) (receiver.handler->*handler)(args...);
    }

    // Serves both as the argument of the handlers called by Dispatch and as the source of the
    // enabled bits. It is a reference, so the dispatcher must not be used after its frame is gone.
    Frame& _f;
    Receivers<ISignalTakeHit> _ISignalTakeHitSystems;
    Receivers<ISignalObjectDied> _ISignalObjectDiedSystems;
    Receivers<ISignalReviveCompleted> _ISignalReviveCompletedSystems;
    Receivers<ISignalReviveCompletedWithCharacterInfo> _ISignalReviveCompletedWithCharacterInfoSystems;
#define SIM_KIND_ARRAYS(Kind, id, capacity, bytes, members)                                                            \
    Receivers<ISignalOn##Kind##Created> _ISignalOn##Kind##CreatedSystems;                                              \
    Receivers<ISignalOn##Kind##Destroy> _ISignalOn##Kind##DestroySystems;
    SIM_ENTITY_KINDS(SIM_KIND_ARRAYS)
#undef SIM_KIND_ARRAYS
    Receivers<ISignalOnPlayerDataSet> _ISignalOnPlayerDataSet;
    Receivers<ISignalOnEntityCreated> _ISignalOnEntityCreateSystems;
    Receivers<ISignalOnEntityDestroy> _ISignalOnEntityDestroySystems;
    Receivers<ISignalOnCollisionStatic> _ISignalOnCollisionStaticSystems;
    Receivers<ISignalOnCollisionDynamic> _ISignalOnCollisionDynamicSystems;
    Receivers<ISignalOnTriggerStatic> _ISignalOnTriggerStaticSystems;
    Receivers<ISignalOnTriggerDynamic> _ISignalOnTriggerDynamicSystems;
    Receivers<ISignalOnNavMeshTargetReached> _ISignalOnNavMeshTargetReachedSystems;
};

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_GENERIC_DISPATCH(Kind, id, capacity, bytes, members)                                                  \
    template <>                                                                                                        \
    inline void FrameSignals::KindCreated<Kind>(Kind * entity) {                                                       \
        On##Kind##Created(entity);                                                                                     \
    }                                                                                                                  \
    template <>                                                                                                        \
    inline void FrameSignals::KindDestroy<Kind>(Kind * entity) {                                                       \
        On##Kind##Destroy(entity);                                                                                     \
    }
// NOLINTEND(bugprone-macro-parentheses)
SIM_ENTITY_KINDS(SIM_KIND_GENERIC_DISPATCH)
#undef SIM_KIND_GENERIC_DISPATCH

} // namespace sim
