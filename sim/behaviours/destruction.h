#pragma once

#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

#include <vector>

/// Behaviours that end things: a lifetime, the death of the caster, the removal of listed behaviours, and
/// destruction on contact. Destroying an entity queues it for the end of the tick.
namespace sim {

/// Destroys its parent once `lifetimeInSeconds` have passed since its reset.
class DestroyAfter : public DestroyAfterBase {
public:
    using DestroyAfterBase::DestroyAfterBase;
    SIM_TYPED_HOOKS(DestroyAfterBase)

    kit::FP lifetimeInSeconds;

protected:
    void Reset(Behavior* slot, Behavior_DestroyAfter* state, Object parent) override;
    void Update(Behavior* slot, Behavior_DestroyAfter* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(DestroyAfter, (), (lifetimeInSeconds))

/// Destroys its parent once the body in its Caster behaviour is gone or has no health left.
class DestroyIfCasterDies : public DestroyIfCasterDiesBase {
public:
    using DestroyIfCasterDiesBase::DestroyIfCasterDiesBase;
    SIM_TYPED_HOOKS(DestroyIfCasterDiesBase)

protected:
    void Update(Behavior* slot, Behavior_DestroyIfCasterDies* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(DestroyIfCasterDies, (), ())

/// Removes every behaviour of the listed templates from its parent when added, then itself.
class DestroyBehaviors : public DestroyBehaviorsBase {
public:
    using DestroyBehaviorsBase::DestroyBehaviorsBase;
    SIM_TYPED_HOOKS(DestroyBehaviorsBase)

    std::vector<BehaviorTemplateLink> behaviors;

protected:
    void Initialize(Behavior* slot, Behavior_DestroyBehaviors* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(DestroyBehaviors, (), (behaviors))

/// Destroys its parent on contact, optionally only with characters and optionally counting triggers.
class DestroyOnCollision : public DestroyOnCollisionBase {
public:
    using DestroyOnCollisionBase::DestroyOnCollisionBase;
    SIM_TYPED_HOOKS(DestroyOnCollisionBase)

    bool onlyIfCollidedWithACharacter = false;
    bool includeTriggers = false;

protected:
    void Collision(Behavior* slot, Behavior_DestroyOnCollision* state, Object parent, Object collided,
                   IsFirstCollisionFrame firstCollisionFrame, bool isTrigger) override;
};

BOOST_DESCRIBE_STRUCT(DestroyOnCollision, (), (onlyIfCollidedWithACharacter, includeTriggers))

} // namespace sim
