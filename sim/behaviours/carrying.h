#pragma once

#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/state/asset_types.h"

#include <boost/describe.hpp>

/// The active objects a character has put into the world and that count against a limit of four: the carrier
/// on the character, and the mark on each carried object that registers it when the object receives its caster.
namespace sim {

class CarrierResource : public CarrierResourceBase {
public:
    using CarrierResourceBase::CarrierResourceBase;
    SIM_TYPED_HOOKS(CarrierResourceBase)

    /// Stores the active object's reference in the first place whose object is gone; false with the warning "No
    /// more space to track a carried object" when all four hold live objects. Throws InvalidCastError for a
    /// reference of another kind.
    static bool AddCarried(Behavior_CarrierResource* state, EntityRef reference);
    /// How many of the four places name a live entity.
    [[nodiscard]] static int CarriedCount(const Behavior_CarrierResource* state);
    /// Place `index`; throws ArgumentOutOfRangeError outside 0..3.
    [[nodiscard]] static EntityRefActiveObject& carried(Behavior_CarrierResource* state, int index);
    /// The carrier of the entity whose template has the GUID, as its state, or null.
    [[nodiscard]] static Behavior_CarrierResource* Find(Entity* entity, const BehaviorTemplateLink& carrier);
};

BOOST_DESCRIBE_STRUCT(CarrierResource, (), ())

/// Registers its object with the caster character's carrier; a full carrier destroys the object at the end of
/// the tick.
class Carried : public CarriedBase {
public:
    using CarriedBase::CarriedBase;
    SIM_TYPED_HOOKS(CarriedBase)

    BehaviorTemplateLink carrierResource;

protected:
    void InitializeCaster(Behavior* slot, Behavior_Carried* state, Object parent, Behavior_CasterFields caster,
                          kit::FP chargeTime) override;
};

BOOST_DESCRIBE_STRUCT(Carried, (), (carrierResource))

} // namespace sim
