/*
 * Declares four behaviour templates: their public fields hold the settings, and the hooks receive
 * the state to work on as an argument. CastAfter and AddComponentTimer are driven by time through
 * Update, while CastOnCollision and AddBehaviorOnCollision are driven by contact through
 * Collision. The describe lists below the classes expose enumerators and fields to reflection, so
 * they must be kept in step with the declarations.
 */
#pragma once

#include "sim/behaviours/caster.h"
#include "sim/behaviours/entity_collision_filter.h"

#include <boost/describe.hpp>

#include <vector>

/// Behaviours that make an object act later or on contact: casts after a delay or at an interval, casts on
/// contact, behaviours attached on contact, and behaviours attached after a delay.
namespace sim {

class CastAfter : public CastAfterBase {
public:
    // The numbers are written out so that adding or moving an enumerator does not shift the values
    // of the others.
    enum class Mode : std::int32_t { OnceAfter = 0, Regularly = 1, RegularlyAndImmediately = 2 };
    struct Entry {
        Caster::Where castTarget = Caster::Where::Here;
        AbilityEffectDataLink effect;
    };

    using CastAfterBase::CastAfterBase;
    SIM_TYPED_HOOKS(CastAfterBase)

    Mode mode = Mode::OnceAfter;
    kit::FP intervalInSeconds;
    std::vector<Entry> cast;

protected:
    void Reset(Behavior* slot, Behavior_CastAfter* state, Object parent) override;
    void Update(Behavior* slot, Behavior_CastAfter* state, Object parent) override;
};

// A field or enumerator left out of these lists still compiles but cannot be found through
// Boost.Describe. The empty parentheses in the struct lists mean that no base class is described.
BOOST_DESCRIBE_ENUM(CastAfter::Mode, OnceAfter, Regularly, RegularlyAndImmediately)
BOOST_DESCRIBE_STRUCT(CastAfter::Entry, (), (castTarget, effect))
BOOST_DESCRIBE_STRUCT(CastAfter, (), (mode, intervalInSeconds, cast))

class CastOnCollision : public CastOnCollisionBase {
public:
    enum class When : std::int32_t { FirstCollisionFrame = 0, EveryCollisionFrame = 1, Once = 2 };
    // Kept apart from Caster::Where, which CastAfter::Entry uses, because a contact also offers
    // the collided object as a place to cast.
    enum class Where : std::int32_t { Here = 0, LookupCaster = 1, Collided = 2 };
    struct Entry {
        Where castTarget = Where::Here;
        AbilityEffectDataLink effect;
    };

    using CastOnCollisionBase::CastOnCollisionBase;
    SIM_TYPED_HOOKS(CastOnCollisionBase)

    When when = When::FirstCollisionFrame;
    // On by default, unlike the field of the same name in DestroyOnCollision, which starts as
    // false.
    bool includeTriggers = true;
    bool onlyIfCollidedWithACharacter = false;
    /// Only what a player's hero cast (by the mind of its caster) sets it off; a bot's shot, and any hero itself,
    /// passes through.
    bool onlyIfCastByAPlayer = false;
    std::vector<Entry> cast;

    // Asks for the extra checks in FirstCollisionFrame mode only; Once and EveryCollisionFrame
    // both answer false.
    [[nodiscard]] bool DoExtraChecksForCollisionEnter() const override { return when == When::FirstCollisionFrame; }

protected:
    // The first-frame argument can lack an answer, so a body must allow for an unknown value as
    // DamageOnCollision does.
    void Collision(Behavior* slot, Behavior_CastOnCollision* state, Object parent, Object collided,
                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) override;
};

BOOST_DESCRIBE_ENUM(CastOnCollision::When, FirstCollisionFrame, EveryCollisionFrame, Once)
BOOST_DESCRIBE_ENUM(CastOnCollision::Where, Here, LookupCaster, Collided)
BOOST_DESCRIBE_STRUCT(CastOnCollision::Entry, (), (castTarget, effect))
BOOST_DESCRIBE_STRUCT(CastOnCollision, (),
                      (when, includeTriggers, onlyIfCollidedWithACharacter, onlyIfCastByAPlayer, cast))

class AddBehaviorOnCollision : public AddBehaviorOnCollisionBase {
public:
    enum class When : std::int32_t { FirstCollisionFrame = 0, EveryCollisionFrame = 1 };
    enum class Who : std::int32_t { Self = 0, Caster = 1, Collided = 2 };

    using AddBehaviorOnCollisionBase::AddBehaviorOnCollisionBase;
    SIM_TYPED_HOOKS(AddBehaviorOnCollisionBase)

    bool applyHitEffects = true;
    When when = When::FirstCollisionFrame;
    Who who = Who::Collided;
    // Starts with the single clause Anything, which accepts any entity that exists. An empty
    // clause list would accept none, so clearing the filter is not the same as leaving it at its
    // default.
    EntityCollisionFilter entityFilter{{EntityCollisionFilter::Clause::Anything}};
    std::vector<BehaviorTemplateLink> behaviors;
    Entity::BehaviorIfAlreadyExists stackingBehavior = Entity::BehaviorIfAlreadyExists::AddNewCopy;

    [[nodiscard]] bool DoExtraChecksForCollisionEnter() const override { return when == When::FirstCollisionFrame; }

protected:
    void Initialize(Behavior* slot, Behavior_AddBehaviorOnCollision* state, Object parent) override;
    void Collision(Behavior* slot, Behavior_AddBehaviorOnCollision* state, Object parent, Object collided,
                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) override;

private:
    // The receiver is passed separately because `who` can select the caster, which is neither of
    // the two contact arguments. Being const, the method cannot change the template's own fields.
    void AddTo(Entity* receiver, const Object& parentArgument, const Object& collidedArgument) const;
};

BOOST_DESCRIBE_ENUM(AddBehaviorOnCollision::When, FirstCollisionFrame, EveryCollisionFrame)
BOOST_DESCRIBE_ENUM(AddBehaviorOnCollision::Who, Self, Caster, Collided)
BOOST_DESCRIBE_STRUCT(AddBehaviorOnCollision, (),
                      (applyHitEffects, when, who, entityFilter, behaviors, stackingBehavior))

class AddComponentTimer : public AddComponentTimerBase {
public:
    using AddComponentTimerBase::AddComponentTimerBase;
    SIM_TYPED_HOOKS(AddComponentTimerBase)

    kit::FP timeToWait;
    std::vector<BehaviorTemplateLink> behaviorsToAdd;

protected:
    void Initialize(Behavior* slot, Behavior_AddComponentTimer* state, Object parent) override;
    void Update(Behavior* slot, Behavior_AddComponentTimer* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(AddComponentTimer, (), (timeToWait, behaviorsToAdd))

} // namespace sim
