#pragma once

#include "platform/kit/events/event_base.h"
#include "platform/kit/events/event_pool.h"
#include "platform/kit/events/handler_list.h"
#include "sim/state/asset_ref.h"
#include "sim/state/entities.h"

#include <boost/preprocessor/cat.hpp>
#include <boost/preprocessor/punctuation/comma_if.hpp>
#include <boost/preprocessor/seq/for_each.hpp>
#include <boost/preprocessor/seq/for_each_i.hpp>
#include <boost/preprocessor/tuple/elem.hpp>

#include <cstdint>

/// The events through which the simulation tells the view what happened in a tick. Each class has two handler
/// lists that live for the whole process; the view subscribes to `OnRaised`. Events never feed back into the
/// simulation and are no part of the frame state.
namespace sim {

class AbilityData;
class AbilityEffectData;
class AbilityGraphState;
class MindData;
class TeamData;
class Frame;

/// The hashes of payload fields.
inline std::int32_t EventFieldHash(bool value) {
    return value ? 1 : 0;
}
inline std::int32_t EventFieldHash(kit::FP value) {
    const auto raw = static_cast<std::uint64_t>(value.RawValue);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) ^ static_cast<std::uint32_t>(raw >> 32));
}
inline std::int32_t EventFieldHash(kit::FPVector2 value) {
    return static_cast<std::int32_t>(16337u + 31u * static_cast<std::uint32_t>(EventFieldHash(value.X)) +
                                     static_cast<std::uint32_t>(EventFieldHash(value.Y)));
}
template <class X>
std::int32_t EventFieldHash(AssetRef<X> value) {
    return value.GetHashCode();
}
template <EntityTypes K>
std::int32_t EventFieldHash(TypedEntityRef<K> value) {
    return value.GetHashCode();
}
/// A hash of a whole record's bytes.
std::int32_t EventFieldHash(const Character& record);
std::int32_t EventFieldHash(const ResurrectionPoint& record);

/// What every event class has: its id, synced flag and hash seed, its pool and its handler lists.
template <class Derived, std::int32_t IdValue, bool SyncedValue, std::uint32_t Seed, class Base = kit::EventBase>
class SimEvent : public Base {
public:
    static constexpr std::int32_t EventId = IdValue;
    static inline kit::HandlerList<const Derived&> OnRaised;
    static inline kit::HandlerList<const Derived&, kit::Game*> OnRaisedFromGame;

    [[nodiscard]] std::int32_t Id() const override { return IdValue; }
    [[nodiscard]] bool Synced() const override { return SyncedValue; }
    [[nodiscard]] std::int32_t GetHashCode() const override {
        return static_cast<std::int32_t>(static_cast<const Derived*>(this)->FoldPayload(Seed));
    }
    // Made once, in the events' source, for every event class, and not in each file that reads this header.
    void Raise(kit::Game* game) override;
    void Release() override;

private:
    /// Only the event class itself derives from its base.
    SimEvent() = default;
    friend Derived;
};

/// The root below every event class: the kit keeps no lists of its own.
class EventRoot : public kit::EventBase {
protected:
    void RaiseBase(kit::Game*) {}
};

/// The base of the six game-ended events: its handlers receive the game end of every mode, before the handlers
/// of the mode's own class.
class EventGameEnded : public SimEvent<EventGameEnded, 8, true, 71, EventRoot> {
public:
    [[nodiscard]] std::uint32_t FoldPayload(std::uint32_t seed) const { return seed; }

protected:
    void RaiseBase(kit::Game* game);
};

/// X(Kind, id, synced, seed, base, payload): the payload is a sequence of (type, name) in declaration order.
#define SIM_PAYLOAD_EVENTS(X)                                                                                          \
    X(ActiveObjectDestroyed, 0, true, 37, EventRoot,                                                                   \
      ((kit::FPVector2, position))((kit::FP, rotation))((AssetRef<AbilityEffectData>, data)))                          \
    X(AbilityEnteredState, 1, false, 41, EventRoot,                                                                    \
      ((bool, Verified))((EntityRefCharacter, Character))((AssetRef<MindData>, Mind))(                                 \
          (AssetRef<AbilityData>, Ability))((AssetRef<AbilityGraphState>, state)))                                     \
    X(CharacterCreated, 2, false, 43, EventRoot, ((EntityRefCharacter, Character)))                                    \
    X(CharacterDestroyed, 3, false, 47, EventRoot, ((bool, Verified))((bool, Died))((sim::Character, Character)))      \
    X(TakeHit, 4, false, 53, EventRoot, ((bool, IsVerified))((EntityRefCharacter, who)))                               \
    X(CharacterDied, 5, false, 59, EventRoot, ((sim::Character, who))((EntityRefMind, killer)))                        \
    X(GameEnded_Deathmatch, 9, true, 73, EventGameEnded, ((EntityRefMind, winner)))                                    \
    X(GameEnded_LastManStanding, 10, true, 79, EventGameEnded, ((EntityRefMind, winner)))                              \
    X(GameEnded_LastTeamStanding, 11, true, 83, EventGameEnded, ((AssetRef<TeamData>, winningTeam)))                   \
    X(GameEnded_BombDefusal, 12, true, 89, EventGameEnded,                                                             \
      ((AssetRef<TeamData>, winningTeams0))((AssetRef<TeamData>, winningTeams1))((AssetRef<TeamData>, winningTeams2))( \
          (AssetRef<TeamData>, winningTeams3)))                                                                        \
    X(GameEnded_TeamDeathmatch, 13, true, 97, EventGameEnded, ((AssetRef<TeamData>, winningTeam)))                     \
    X(GameEnded_Singleplayer, 14, true, 101, EventGameEnded, ((bool, won)))                                            \
    X(ResurrectionPointCreated, 15, false, 103, EventRoot, ((EntityRefResurrectionPoint, entityRef)))                  \
    X(ResurrectionPointDestroyed, 16, false, 107, EventRoot, ((sim::ResurrectionPoint, data)))                         \
    X(ReviveCompleted, 17, false, 109, EventRoot, ((bool, IsVerified))((sim::ResurrectionPoint, resPoint)))            \
    X(ReviveCompletedWithCharacterInfo, 18, false, 113, EventRoot,                                                     \
      ((bool, IsVerified))((sim::ResurrectionPoint, resPoint))((EntityRefCharacter, reviver))(                         \
          (EntityRefCharacter, revived)))

/// The kinds without payload: X(Kind, id, synced, seed).
#define SIM_EMPTY_EVENTS(X) X(RoundEnded, 6, true, 61) X(RoundStarted, 7, false, 67)

#define SIM_EVENT_FIELD(r, data, field)                                                                                \
    BOOST_PP_TUPLE_ELEM(2, 0, field) BOOST_PP_CAT(BOOST_PP_TUPLE_ELEM(2, 1, field), _){};
#define SIM_EVENT_GETTER(r, data, field)                                                                               \
    [[nodiscard]] const BOOST_PP_TUPLE_ELEM(2, 0, field) & BOOST_PP_TUPLE_ELEM(2, 1, field)() const {                  \
        return BOOST_PP_CAT(BOOST_PP_TUPLE_ELEM(2, 1, field), _);                                                      \
    }
#define SIM_EVENT_FOLD(r, data, field)                                                                                 \
    h = h * 31 + static_cast<std::uint32_t>(EventFieldHash(BOOST_PP_CAT(BOOST_PP_TUPLE_ELEM(2, 1, field), _)));

#define SIM_DECLARE_PAYLOAD_EVENT(Kind, id, synced, seed, base, payload)                                               \
    class Event##Kind final : public SimEvent<Event##Kind, id, synced, seed, base> {                                   \
    public:                                                                                                            \
        BOOST_PP_SEQ_FOR_EACH(SIM_EVENT_GETTER, _, payload)                                                            \
        [[nodiscard]] std::uint32_t FoldPayload(std::uint32_t h) const {                                               \
            BOOST_PP_SEQ_FOR_EACH(SIM_EVENT_FOLD, _, payload)                                                          \
            return h;                                                                                                  \
        }                                                                                                              \
                                                                                                                       \
    private:                                                                                                           \
        friend class FrameEvents;                                                                                      \
        BOOST_PP_SEQ_FOR_EACH(SIM_EVENT_FIELD, _, payload)                                                             \
    };
SIM_PAYLOAD_EVENTS(SIM_DECLARE_PAYLOAD_EVENT)
#undef SIM_DECLARE_PAYLOAD_EVENT

#define SIM_DECLARE_EMPTY_EVENT(Kind, id, synced, seed)                                                                \
    class Event##Kind final : public SimEvent<Event##Kind, id, synced, seed, EventRoot> {                              \
    public:                                                                                                            \
        [[nodiscard]] std::uint32_t FoldPayload(std::uint32_t h) const {                                               \
            return h;                                                                                                  \
        }                                                                                                              \
    };
SIM_EMPTY_EVENTS(SIM_DECLARE_EMPTY_EVENT)
#undef SIM_DECLARE_EMPTY_EVENT

#define SIM_EVENT_PARAM(r, data, i, field)                                                                             \
    BOOST_PP_COMMA_IF(i) const BOOST_PP_TUPLE_ELEM(2, 0, field) & BOOST_PP_TUPLE_ELEM(2, 1, field)

/// The event raiser of one frame: each operation fills a pooled event and pushes it on the frame's chain.
class FrameEvents {
public:
    /// The number of event ids.
    static constexpr int EVENT_TYPE_COUNT = 19;

    /// How many events of one class the pools hold ready: a busy tick raises a few dozen of a class, and only the
    /// few frames of a session keep theirs until their next tick.
    static constexpr std::size_t PooledPerClass = 256;

    explicit FrameEvents(Frame& frame) : _f(frame) {}

    /// Fills the pool of every event class to `PooledPerClass`, so that raising events, even the first of a
    /// class late in a match, allocates nothing; a simulation does it when it is made.
    static void ReservePools();

    // The raisers are defined beside the pools, so that the event classes' virtual members are made once there
    // and not in every file that reads this header.
#define SIM_DECLARE_PAYLOAD_RAISER(Kind, id, synced, seed, base, payload)                                              \
    void Kind(BOOST_PP_SEQ_FOR_EACH_I(SIM_EVENT_PARAM, _, payload));
    SIM_PAYLOAD_EVENTS(SIM_DECLARE_PAYLOAD_RAISER)
#undef SIM_DECLARE_PAYLOAD_RAISER
#define SIM_DECLARE_EMPTY_RAISER(Kind, id, synced, seed) void Kind();
    SIM_EMPTY_EVENTS(SIM_DECLARE_EMPTY_RAISER)
#undef SIM_DECLARE_EMPTY_RAISER

private:
    void Push(kit::EventBase* event);
    Frame& _f;
};

} // namespace sim
