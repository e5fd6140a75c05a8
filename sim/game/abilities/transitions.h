#pragma once

#include "sim/game/abilities/graph_transition.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

/// The guards of ability transitions: button, time and input guards, resource comparisons, negation, and guards on
/// the caster's tracker, carried objects, kept objects and behaviours.
namespace sim {

/// The button is held this tick.
class PressTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    bool Activated(sim::Character*, AbilityData*, AbilityState*, bool pressed) override { return pressed; }
};

BOOST_DESCRIBE_STRUCT(PressTransition, (AbilityGraphTransition), ())

/// The button is not held this tick.
class ReleaseTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    bool Activated(sim::Character*, AbilityData*, AbilityState*, bool pressed) override { return !pressed; }
};

BOOST_DESCRIBE_STRUCT(ReleaseTransition, (AbilityGraphTransition), ())

/// The run has been in the node for at least `seconds`.
class TimeTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    kit::FP seconds;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(TimeTransition, (AbilityGraphTransition), (seconds))

/// Any button of the mind's raw input is down, before input-disabling effects.
class NewAbilityAttemptedTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(NewAbilityAttemptedTransition, (AbilityGraphTransition), ())

/// Any button of the character's input is down, after input-disabling effects and the global switch.
class NewAbilityStartedTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(NewAbilityStartedTransition, (AbilityGraphTransition), ())

/// Comparisons of the caster's health and resources, shared with the `Condition` effect.
class ResourceTransition final : public AbilityGraphTransition {
public:
    enum class Variable : std::int32_t { CasterHealth = 0, CasterResource = 1, CasterInvisibility = 2 };
    enum class Operator : std::int32_t {
        Greater = 0,
        Less = 1,
        Equal = 2,
        NotEqual = 3,
        GreaterOrEqual = 4,
        LessOrEqual = 5
    };
    struct Clause {
        Variable variable{};
        BehaviorTemplateLink resource;
        Operator op{};
        kit::FP operand;
        /// The clause on the caster entity.
        [[nodiscard]] bool Eval(Entity* caster) const;
    };

    using AbilityGraphTransition::AbilityGraphTransition;
    std::vector<Clause> ifAllOfThese;

    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
    /// Every clause in order, stopping at the first false; true for none.
    [[nodiscard]] static bool AllHold(const std::vector<Clause>& clauses, Entity* caster);
    /// The value a clause compares. Throws NullReferenceError when the caster lacks the state it reads (a clause
    /// then answers false) and
    /// std::logic_error "Unahandled variable " + name for a value outside the enumeration.
    [[nodiscard]] static kit::FP EvalVariable(Variable variable, Entity* caster, std::string_view resourceGuid);
    /// Throws std::logic_error "Unahandled operator " + name for a value outside the enumeration.
    [[nodiscard]] static bool EvalOperator(kit::FP x, Operator op, kit::FP y);
};

BOOST_DESCRIBE_ENUM(ResourceTransition::Operator, Greater, Less, Equal, NotEqual, GreaterOrEqual, LessOrEqual)
BOOST_DESCRIBE_ENUM(ResourceTransition::Variable, CasterHealth, CasterResource, CasterInvisibility)
BOOST_DESCRIBE_STRUCT(ResourceTransition::Clause, (), (variable, resource, op, operand))
BOOST_DESCRIBE_STRUCT(ResourceTransition, (AbilityGraphTransition), (ifAllOfThese))

/// The negation of another guard.
class Not final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    AbilityGraphTransitionLink not_;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
    /// Refuses a chain of negations that comes back to itself.
    void Validate() const override;
};

BOOST_DESCRIBE_STRUCT(Not, (AbilityGraphTransition), (not_))

/// Whether the caster's first tracker resource tracks something (or not, by `mode`).
class TrackTransition final : public AbilityGraphTransition {
public:
    enum class Mode : std::int32_t { TransitionOnTracked = 0, TransitionOnNotTracked = 1 };
    using AbilityGraphTransition::AbilityGraphTransition;
    Mode mode{};
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_ENUM(TrackTransition::Mode, TransitionOnTracked, TransitionOnNotTracked)
BOOST_DESCRIBE_STRUCT(TrackTransition, (AbilityGraphTransition), (mode))

/// The caster's first tracker resource tracks something.
class TrackerTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(TrackerTransition, (AbilityGraphTransition), ())

/// The caster carries a behaviour with the GUID of `behavior`.
class ComponentTransition final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    BehaviorTemplateLink behavior;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(ComponentTransition, (AbilityGraphTransition), (behavior))

/// The object kept by the caster's kept-object behaviour `obj` no longer exists; also true when the caster
/// carries no such behaviour any more.
class ObjectDestroyed final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    BehaviorTemplateLink obj;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(ObjectDestroyed, (AbilityGraphTransition), (obj))

/// The object kept by `obj` carries a behaviour with the GUID of `behavior`; false when it is gone.
class ObjectHasComponent final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    BehaviorTemplateLink obj;
    BehaviorTemplateLink behavior;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(ObjectHasComponent, (AbilityGraphTransition), (obj, behavior))

/// Compares the number of objects the caster's carrier resource holds.
class CarryingCapacity final : public AbilityGraphTransition {
public:
    struct Is {
        bool lessThan = false;
        bool equalTo = false;
        bool greaterThan = false;
    };
    using AbilityGraphTransition::AbilityGraphTransition;
    BehaviorTemplateLink carrierResource;
    Is is;
    std::int32_t count = 0;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(CarryingCapacity::Is, (), (lessThan, equalTo, greaterThan))
BOOST_DESCRIBE_STRUCT(CarryingCapacity, (AbilityGraphTransition), (carrierResource, is, count))

/// The caster is within `distance` (inclusive) of what its first tracker tracks; false when it tracks nothing
/// that exists.
class WithinDistanceToTracker final : public AbilityGraphTransition {
public:
    using AbilityGraphTransition::AbilityGraphTransition;
    kit::FP distance;
    bool Activated(sim::Character* caster, AbilityData* template_, AbilityState* state, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(WithinDistanceToTracker, (AbilityGraphTransition), (distance))

/// Whether a tracker's target still exists: a static collider, or a dynamic object whose entity resolves.
[[nodiscard]] bool IsTracking(const Behavior_TrackerResourceFields& tracker);

/// Calls `Validate` of every effect and guard asset in the active registry; throws std::invalid_argument naming
/// the first bad asset and its field.
void ValidateAbilityAssets();

} // namespace sim
