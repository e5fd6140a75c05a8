#pragma once

#include "platform/engine/animation/clip.h"

#include <boost/describe.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

BOOST_DEFINE_ENUM_CLASS(ParameterType, Bool, Float, Int, Trigger)

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0; ///< For flags and triggers, non-zero means set.
    BOOST_DESCRIBE_CLASS(Parameter, (), (name, type, defaultValue), (), ())
};

/// If and IfNot test a flag or trigger; Greater, Less, Equals and NotEqual compare a number with `threshold`.
BOOST_DEFINE_ENUM_CLASS(ConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

struct Condition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
    BOOST_DESCRIBE_CLASS(Condition, (), (parameter, mode, threshold), (), ())
};

/// A move from `from` (empty: from any state) to `to` when every condition holds and, with an exit time, the
/// source state's normalised time has reached it. Transitions are tried in order, those from any state first.
/// Triggers that a transition tests are consumed when it fires.
struct Transition {
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    float exitTime = -1;              ///< Normalised time of the source; negative for none.
    float duration = 0;               ///< Seconds of cross-fade.
    bool canTransitionToSelf = false; ///< For transitions from any state.
    BOOST_DESCRIBE_CLASS(Transition, (), (from, to, conditions, exitTime, duration, canTransitionToSelf), (), ())
};

struct StateInfo;

/// Code attached to a state: called when the state is entered, on each advancing evaluation while it is
/// current, and when it is left. One instance per state and animator.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    }
    virtual void OnStateUpdate(Animator& animator, const StateInfo& state, int layer) {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    }
    virtual void OnStateExit(Animator& animator, const StateInfo& state, int layer) {
        static_cast<void>(animator), static_cast<void>(state), static_cast<void>(layer);
    }
};

/// The state behaviour classes that data may name, registered once at start-up by class name.
class StateBehaviourTypes {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;
    static void Add(std::string name, Factory factory);
    template <class T>
    static void Register();
    /// A new behaviour of the named class, or null when it is unknown.
    static std::unique_ptr<StateBehaviour> Create(std::string_view name);
};

struct State {
    std::string name;
    std::string clip;                    ///< Name of a clip of the controller; empty for none.
    float speed = 1;                     ///< Playback rate.
    std::string speedParameter;          ///< A float parameter multiplying `speed`, if named.
    std::string timeParameter;           ///< A float parameter giving the normalised time, if named.
    std::vector<std::string> behaviours; ///< Registered state behaviour classes.
    BOOST_DESCRIBE_CLASS(State, (), (name, clip, speed, speedParameter, timeParameter, behaviours), (), ())
};

struct Layer {
    std::string name;
    std::string defaultState; ///< Empty: the first state.
    std::vector<State> states;
    std::vector<Transition> transitions;
    BOOST_DESCRIBE_CLASS(Layer, (), (name, defaultState, states, transitions), (), ())
};

/// The state machine shared by every animator that plays it; authored as data.
struct Controller {
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    std::vector<Clip> clips;
    BOOST_DESCRIBE_CLASS(Controller, (), (parameters, layers, clips), (), ())

    const Clip* FindClip(std::string_view name) const;
};

/// What an animator reports of a state.
struct StateInfo {
    std::string name;
    std::uint32_t shortNameHash = 0; ///< `Animator::StringToHash(name)`.
    std::uint32_t fullPathHash = 0;  ///< Hash of "<layer>.<state>".
    float normalizedTime = 0;        ///< Time over clip length; grows past 1 while the state stays.
    float length = 1;                ///< Seconds.
};

} // namespace engine

#include "platform/engine/data/field_table.h"

namespace engine {

template <class T>
void StateBehaviourTypes::Register() {
    Add(kit::TypeName(typeid(T)), [] { return std::make_unique<T>(); });
}

} // namespace engine
