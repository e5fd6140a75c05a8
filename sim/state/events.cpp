/*
 * Raises, dispatches and recycles the simulation's events, with most of the code expanded from the
 * header's two event lists. A raiser takes an object from its class's pool, fills it and hands it
 * to the frame, which links it into a chain. `Raise` calls the process-wide handler lists, and
 * `Release` gives the object back to its pool. The instantiations at the end emit these virtual
 * members once, so they must follow the template definitions.
 */
#include "sim/state/events.h"

#include "sim/state/frame.h"

namespace sim {
namespace {

// FNV-1a over the raw bytes, in wrapping unsigned arithmetic. Padding counts too, so two records
// with equal fields but different padding can hash differently. Size 0 gives the starting value,
// -2128831035 once signed.
std::int32_t HashBytes(const void* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
    return static_cast<std::int32_t>(h);
}

} // namespace

std::int32_t EventFieldHash(const Character& record) {
    return HashBytes(&record, sizeof record);
}

std::int32_t EventFieldHash(const ResurrectionPoint& record) {
    return HashBytes(&record, sizeof record);
}

void FrameEvents::ReservePools() {
#define SIM_RESERVE_PAYLOAD_EVENT(Kind, id, synced, seed, base, payload)                                               \
    kit::EventPool<Event##Kind>::Reserve(PooledPerClass);
    SIM_PAYLOAD_EVENTS(SIM_RESERVE_PAYLOAD_EVENT)
#undef SIM_RESERVE_PAYLOAD_EVENT
#define SIM_RESERVE_EMPTY_EVENT(Kind, id, synced, seed) kit::EventPool<Event##Kind>::Reserve(PooledPerClass);
    SIM_EMPTY_EVENTS(SIM_RESERVE_EMPTY_EVENT)
#undef SIM_RESERVE_EMPTY_EVENT
}

void FrameEvents::Push(kit::EventBase* event) {
    _f.AddEvent(event);
}

// The raisers fill a pooled event and push it on the frame's chain.
#define SIM_EVENT_ASSIGN(r, data, field)                                                                               \
    event->BOOST_PP_CAT(BOOST_PP_TUPLE_ELEM(2, 1, field), _) = BOOST_PP_TUPLE_ELEM(2, 1, field);
// Each payload field is assigned, so nothing is left over from the pooled object's previous use.
// `TakeHit(IsVerified, who)`, for example, sets `IsVerified_` and `who_`.
#define SIM_RAISE_PAYLOAD_EVENT(Kind, id, synced, seed, base, payload)                                                 \
    void FrameEvents::Kind(BOOST_PP_SEQ_FOR_EACH_I(SIM_EVENT_PARAM, _, payload)) {                                     \
        auto* event = kit::EventPool<Event##Kind>::Allocate();                                                         \
        BOOST_PP_SEQ_FOR_EACH(SIM_EVENT_ASSIGN, _, payload)                                                            \
        Push(event);                                                                                                   \
    }
SIM_PAYLOAD_EVENTS(SIM_RAISE_PAYLOAD_EVENT)
#undef SIM_RAISE_PAYLOAD_EVENT
#undef SIM_EVENT_ASSIGN
#define SIM_RAISE_EMPTY_EVENT(Kind, id, synced, seed)                                                                  \
    void FrameEvents::Kind() {                                                                                         \
        Push(kit::EventPool<Event##Kind>::Allocate());                                                                 \
    }
SIM_EMPTY_EVENTS(SIM_RAISE_EMPTY_EVENT)
#undef SIM_RAISE_EMPTY_EVENT

template <class Derived, std::int32_t IdValue, bool SyncedValue, std::uint32_t Seed, class Base>
void SimEvent<Derived, IdValue, SyncedValue, Seed, Base>::Raise(kit::Game* game) {
    // `RaiseBase` is picked at compile time through `Base`: it is empty for `EventRoot`, while a
    // mode's event such as id 9 first reaches the `EventGameEnded` handlers.
    Base::RaiseBase(game);
    OnRaised.Raise(static_cast<const Derived&>(*this));
    OnRaisedFromGame.Raise(static_cast<const Derived&>(*this), game);
}

template <class Derived, std::int32_t IdValue, bool SyncedValue, std::uint32_t Seed, class Base>
void SimEvent<Derived, IdValue, SyncedValue, Seed, Base>::Release() {
    // The pool may hand the object out again after this, so a caller walking the chain has to read
    // `Tail` first.
    kit::EventPool<Derived>::Release(static_cast<Derived*>(this));
}

void EventGameEnded::RaiseBase(kit::Game* game) {
    // Handlers get the event as an `EventGameEnded`, but the virtual `Id()` still tells the mode,
    // such as 13 for team deathmatch.
    EventGameEnded::OnRaised.Raise(*this);
    EventGameEnded::OnRaisedFromGame.Raise(*this, game);
}

template class SimEvent<EventGameEnded, 8, true, 71, EventRoot>;
#define SIM_INSTANTIATE_PAYLOAD_EVENT(Kind, id, synced, seed, base, payload)                                           \
    template class SimEvent<Event##Kind, id, synced, seed, base>;
SIM_PAYLOAD_EVENTS(SIM_INSTANTIATE_PAYLOAD_EVENT)
#undef SIM_INSTANTIATE_PAYLOAD_EVENT
#define SIM_INSTANTIATE_EMPTY_EVENT(Kind, id, synced, seed)                                                            \
    template class SimEvent<Event##Kind, id, synced, seed, EventRoot>;
SIM_EMPTY_EVENTS(SIM_INSTANTIATE_EMPTY_EVENT)
#undef SIM_INSTANTIATE_EMPTY_EVENT

} // namespace sim
