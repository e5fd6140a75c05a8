#pragma once

#include "sim/behaviours/entity_collision_filter.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"
#include "sim/state/quadratic.h"

#include <boost/describe.hpp>

#include <vector>

/// Small collision filters: only things coming from one side, not characters carrying certain behaviours, not one
/// physics layer, not what an entity filter includes, and nothing at all.
namespace sim {

class DirectionCollisionOverrides : public DirectionCollisionOverridesBase, public CollisionOverrides {
public:
    using DirectionCollisionOverridesBase::DirectionCollisionOverridesBase;
    SIM_TYPED_HOOKS(DirectionCollisionOverridesBase)

    /// The side, in the parent's own frame, from which things may touch it.
    kit::FPVector2 onlyCollideWithThingsFromThisRelativeDirection;

    /// True when the other body moves against the direction turned by the parent's rotation.
    bool CollidesWith(Object parent, Object collided) override;

protected:
    /// A dynamic parent needs a transform: without one the slot removes itself.
    void Initialize(Behavior* slot, Behavior_DirectionCollisionOverrides* state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(DirectionCollisionOverrides, (), (onlyCollideWithThingsFromThisRelativeDirection))

class HasComponentCollisionOverrides : public HasComponentCollisionOverridesBase, public CollisionOverrides {
public:
    using HasComponentCollisionOverridesBase::HasComponentCollisionOverridesBase;
    SIM_TYPED_HOOKS(HasComponentCollisionOverridesBase)

    std::vector<BehaviorTemplateLink> ignoreCollisionsFor;

    /// False for a character with an active effect whose template is listed.
    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(HasComponentCollisionOverrides, (), (ignoreCollisionsFor))

class IgnoreCollisionWithLayer : public IgnoreCollisionWithLayerBase, public CollisionOverrides {
public:
    using IgnoreCollisionWithLayerBase::IgnoreCollisionWithLayerBase;
    SIM_TYPED_HOOKS(IgnoreCollisionWithLayerBase)

    LayerSelector ignoreLayer;

    /// False for a static collider or a body on the ignored layer.
    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(IgnoreCollisionWithLayer, (), (ignoreLayer))

class EntityFilterCollisionOverrides : public EntityFilterCollisionOverridesBase, public CollisionOverrides {
public:
    using EntityFilterCollisionOverridesBase::EntityFilterCollisionOverridesBase;
    SIM_TYPED_HOOKS(EntityFilterCollisionOverridesBase)

    EntityCollisionFilter ignoreCollisionsFor;

    /// False for a dynamic entity that the filter includes.
    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(EntityFilterCollisionOverrides, (), (ignoreCollisionsFor))

class IgnoreCollisions : public IgnoreCollisionsBase, public CollisionOverrides {
public:
    using IgnoreCollisionsBase::IgnoreCollisionsBase;
    SIM_TYPED_HOOKS(IgnoreCollisionsBase)

    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(IgnoreCollisions, (), ())

} // namespace sim
