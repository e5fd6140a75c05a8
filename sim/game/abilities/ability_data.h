#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp_vector2.h"
#include "sim/state/asset_types.h"
#include "sim/state/kind_fields.h"

#include <boost/describe.hpp>

#include <vector>

/// The data of a hero ability: the asset that names the entry node, and the nodes of its graph.
namespace sim {

struct Behavior;

/// A hero ability: the behaviours its character keeps while it is equipped and the entry node of its graph.
class AbilityData : public kit::Asset {
public:
    using kit::Asset::Asset;

    bool revealsCasterIfHiding = true;
    std::vector<BehaviorTemplateLink> resources;
    AbilityGraphStateLink behavior;
};

BOOST_DESCRIBE_STRUCT(AbilityData, (), (revealsCasterIfHiding, resources, behavior))

/// A node of an ability graph: an active state or a done state.
class AbilityGraphState : public kit::Asset {
public:
    using kit::Asset::Asset;
};

BOOST_DESCRIBE_STRUCT(AbilityGraphState, (), ())

/// A node in which the run stays until one of its guarded transitions fires.
class AbilityActiveState final : public AbilityGraphState {
public:
    struct Transition {
        AbilityGraphTransitionLink transition;
        std::vector<AbilityEffectDataLink> cast;
        AbilityGraphStateLink state;
    };

    using AbilityGraphState::AbilityGraphState;

    bool isCharging = false;
    bool revealsCasterIfHiding = false;
    std::vector<AbilityEffectDataLink> onEnter;
    std::vector<BehaviorTemplateLink> whileInState;
    std::vector<AbilityEffectDataLink> onExit;
    std::vector<Transition> next;

    /// Casts `onEnter` with the caster's record, each from the caster's position at that moment.
    void Enter(sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude, kit::FP chargeTime) const;
    /// Casts `onExit` the same way.
    void Exit(sim::Character* caster, kit::FPVector2 castDirection, kit::FP castMagnitude, kit::FP chargeTime) const;
    /// Keeps the node's behaviours on the caster: resets those it carries, adds and records the others.
    void WhileInState(AbilityState* ability, sim::Character* caster, kit::FP chargeTime) const;
    /// Remembers an added behaviour's state in the first free entry of the slot; a warning when all 16 are taken.
    static void RecordWhileInStateBehavior(AbilityState* ability, sim::Character* caster, Behavior* added);
    /// The target of the first transition whose guard fires (the link in this node), after casting its effects;
    /// null when none.
    [[nodiscard]] const AbilityGraphStateLink* NextState(sim::Character* caster, AbilityData* template_,
                                                         AbilityState* ability, kit::FPVector2 castDirection,
                                                         kit::FP castMagnitude, kit::FP chargeTime, bool pressed) const;
};

BOOST_DESCRIBE_STRUCT(AbilityActiveState::Transition, (), (transition, cast, state))
BOOST_DESCRIBE_STRUCT(AbilityActiveState, (AbilityGraphState),
                      (isCharging, revealsCasterIfHiding, onEnter, whileInState, onExit, next))

/// A node that ends the run.
class DoneState : public AbilityGraphState {
public:
    using AbilityGraphState::AbilityGraphState;
    virtual void Apply(AbilityState* ability) const = 0;
};

BOOST_DESCRIBE_STRUCT(DoneState, (AbilityGraphState), ())

/// Ends the run and starts the cooldown.
class DoneWithCooldown final : public DoneState {
public:
    using DoneState::DoneState;
    kit::FP cooldownInSeconds;
    /// Both cooldown fields = `cooldownInSeconds`.
    void Apply(AbilityState* ability) const override;
};

BOOST_DESCRIBE_STRUCT(DoneWithCooldown, (DoneState), (cooldownInSeconds))

} // namespace sim
