/*
 * Fills the receiver lists of a frame's signals and sends each raised signal through its list. The
 * constructor asks every system which interfaces it implements; after that a signal method only
 * names a list and a handler, and the header's two templates do the walking. Game and kind signals
 * go through the template that hands the frame to the handler; the player data, entity, collision
 * and trigger signals go through the one that doesn't.
 */
#include "sim/state/signals.h"

#include "sim/state/frame.h"

namespace sim {
namespace {

// The interfaces are no bases of SystemBase, so only a cast on the system's real class can tell
// whether it implements one. The result holds raw pointers in list order and is empty when no
// system matches.
template <class I>
Receivers<I> Build(const SystemList& systems) {
    Receivers<I> receivers;
    for (const auto& system : systems)
        if (auto* handler = dynamic_cast<I*>(system.get())) receivers.push_back({handler, system.get()});
    return receivers;
}

} // namespace

// Walks the system list once per signal, so that raising a signal later needs no casts. The
// initialisers stand in the members' declaration order, which is the order in which they run; keep
// the two in step.
FrameSignals::FrameSignals(Frame& frame, const SystemList& systems)
    : _f(frame), _ISignalTakeHitSystems(Build<ISignalTakeHit>(systems)),
      _ISignalObjectDiedSystems(Build<ISignalObjectDied>(systems)),
      _ISignalReviveCompletedSystems(Build<ISignalReviveCompleted>(systems)),
      _ISignalReviveCompletedWithCharacterInfoSystems(Build<ISignalReviveCompletedWithCharacterInfo>(systems)),
#define SIM_KIND_BUILD(Kind, id, capacity, bytes, members)                                                             \
    _ISignalOn##Kind##CreatedSystems(Build<ISignalOn##Kind##Created>(systems)),                                        \
        _ISignalOn##Kind##DestroySystems(Build<ISignalOn##Kind##Destroy>(systems)),
      SIM_ENTITY_KINDS(SIM_KIND_BUILD)
#undef SIM_KIND_BUILD
          _ISignalOnPlayerDataSet(Build<ISignalOnPlayerDataSet>(systems)),
      _ISignalOnEntityCreateSystems(Build<ISignalOnEntityCreated>(systems)),
      _ISignalOnEntityDestroySystems(Build<ISignalOnEntityDestroy>(systems)),
      _ISignalOnCollisionStaticSystems(Build<ISignalOnCollisionStatic>(systems)),
      _ISignalOnCollisionDynamicSystems(Build<ISignalOnCollisionDynamic>(systems)),
      _ISignalOnTriggerStaticSystems(Build<ISignalOnTriggerStatic>(systems)),
      _ISignalOnTriggerDynamicSystems(Build<ISignalOnTriggerDynamic>(systems)),
      _ISignalOnNavMeshTargetReachedSystems(Build<ISignalOnNavMeshTargetReached>(systems)) {
}

// Asked anew for each receiver, so a system disabled by an earlier receiver of the same signal is
// passed over.
bool FrameSignals::Enabled(const SystemBase* system) const {
    return _f.SystemIsEnabled(system);
}

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are names of kinds, types and members
#define SIM_KIND_DISPATCH(Kind, id, capacity, bytes, members)                                                          \
    void FrameSignals::On##Kind##Created(Kind* entity) {                                                               \
        Dispatch(_ISignalOn##Kind##CreatedSystems, &ISignalOn##Kind##Created::On##Kind##Created, entity);              \
    }                                                                                                                  \
    void FrameSignals::On##Kind##Destroy(Kind* entity) {                                                               \
        Dispatch(_ISignalOn##Kind##DestroySystems, &ISignalOn##Kind##Destroy::On##Kind##Destroy, entity);              \
    }
// Each kind has lists of its own, so a system that handles one kind is not visited for another.
SIM_ENTITY_KINDS(SIM_KIND_DISPATCH)
#undef SIM_KIND_DISPATCH
// NOLINTEND(bugprone-macro-parentheses)

void FrameSignals::TakeHit(EntityRefCharacter who) {
    Dispatch(_ISignalTakeHitSystems, &ISignalTakeHit::TakeHit, who);
}
void FrameSignals::ObjectDied(EntityRef what, EntityRefMind killer) {
    Dispatch(_ISignalObjectDiedSystems, &ISignalObjectDied::ObjectDied, what, killer);
}
void FrameSignals::ReviveCompleted(EntityRefResurrectionPoint resPoint) {
    Dispatch(_ISignalReviveCompletedSystems, &ISignalReviveCompleted::ReviveCompleted, resPoint);
}
// Both characters have the same type, so the compiler won't notice a swap: the reviver comes
// first, then the revived.
void FrameSignals::ReviveCompletedWithCharacterInfo(EntityRefResurrectionPoint resPoint, EntityRefCharacter reviver,
                                                    EntityRefCharacter revived) {
    Dispatch(_ISignalReviveCompletedWithCharacterInfoSystems,
             &ISignalReviveCompletedWithCharacterInfo::ReviveCompletedWithCharacterInfo, resPoint, reviver, revived);
}
void FrameSignals::OnPlayerDataSet(int player) {
    DispatchKit(_ISignalOnPlayerDataSet, &ISignalOnPlayerDataSet::OnPlayerDataSet, player);
}
void FrameSignals::OnEntityCreated(Entity* entity) {
    DispatchKit(_ISignalOnEntityCreateSystems, &ISignalOnEntityCreated::OnEntityCreated, entity);
}
void FrameSignals::OnEntityDestroy(Entity* entity) {
    DispatchKit(_ISignalOnEntityDestroySystems, &ISignalOnEntityDestroy::OnEntityDestroy, entity);
}
// Handlers answer through the ignore flag behind the info. The walk doesn't stop when one sets it,
// so the later receivers still see the contact.
void FrameSignals::OnCollisionStatic(const StaticCollisionInfo& info) {
    DispatchKit(_ISignalOnCollisionStaticSystems, &ISignalOnCollisionStatic::OnCollisionStatic, info);
}
void FrameSignals::OnCollisionDynamic(const DynamicCollisionInfo& info) {
    DispatchKit(_ISignalOnCollisionDynamicSystems, &ISignalOnCollisionDynamic::OnCollisionDynamic, info);
}
void FrameSignals::OnTriggerStatic(const StaticCollisionInfo& info) {
    DispatchKit(_ISignalOnTriggerStaticSystems, &ISignalOnTriggerStatic::OnTriggerStatic, info);
}
void FrameSignals::OnTriggerDynamic(const DynamicCollisionInfo& info) {
    DispatchKit(_ISignalOnTriggerDynamicSystems, &ISignalOnTriggerDynamic::OnTriggerDynamic, info);
}

} // namespace sim
