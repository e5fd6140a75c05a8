#pragma once

#include "sim/behaviours/entity_collision_filter.h"
#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/quadratic.h"

#include <boost/describe.hpp>

/// Collision filters that let an object touch things only when nothing on one physics layer stands in between:
/// seen from the object itself, or from the character that cast it.
namespace sim {

/// What both line-of-sight filters are configured with and how they judge a blocker.
struct LineOfSightSettings {
    LayerSelector theseObjectsBlock;
    bool includeTriggers = false;
    /// The entities the test applies to; every other contact is allowed.
    EntityCollisionFilter onlyFor{{EntityCollisionFilter::Clause::Characters}};

    /// Whether a hit of a query stands between `parent` and `collided`.
    [[nodiscard]] bool Blocks(const Object& hit, const Object& parent, const Object& collided) const;
    /// Whether any collider met on the segment blocks.
    [[nodiscard]] bool LineBlocked(kit::FPVector2 from, kit::FPVector2 to, const Object& parent,
                                   const Object& collided) const;
};

BOOST_DESCRIBE_STRUCT(LineOfSightSettings, (), (theseObjectsBlock, includeTriggers, onlyFor))

class ObjectLineOfSightOnly : public ObjectLineOfSightOnlyBase, public CollisionOverrides, public LineOfSightSettings {
public:
    using ObjectLineOfSightOnlyBase::ObjectLineOfSightOnlyBase;
    SIM_TYPED_HOOKS(ObjectLineOfSightOnlyBase)

    /// False when a blocker covers the object's centre or the line to the collided entity.
    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(ObjectLineOfSightOnly, (LineOfSightSettings), ())

class CasterLineOfSightOnly : public CasterLineOfSightOnlyBase, public CollisionOverrides, public LineOfSightSettings {
public:
    using CasterLineOfSightOnlyBase::CasterLineOfSightOnlyBase;
    SIM_TYPED_HOOKS(CasterLineOfSightOnlyBase)

    /// False when a blocker covers the line from the caster's character (or where it was last seen) to the
    /// collided entity.
    bool CollidesWith(Object parent, Object collided) override;
};

BOOST_DESCRIBE_STRUCT(CasterLineOfSightOnly, (LineOfSightSettings), ())

} // namespace sim
