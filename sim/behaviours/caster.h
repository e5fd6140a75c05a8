#pragma once

#include "sim/behaviours/framework/behavior_binding.h"
#include "sim/behaviours/neighbours.h"
#include "sim/game/characters/effect_hooks.h"

#include <boost/describe.hpp>

#include <vector>

/// Who cast a thing: the `Caster` behaviour keeps the caster record on a spawned object, `Caster::FromObject`
/// finds the record of any object, and `Callback` is a one-shot list of casts that an ability effect can fire.
namespace sim {

class Caster : public CasterBase {
public:
    /// Which record a cast takes: the object's own, or that of the body that cast the object.
    enum class Where : std::int32_t { Here = 0, LookupCaster = 1 };

    using CasterBase::CasterBase;
    SIM_TYPED_HOOKS(CasterBase)

    /// The record seen from the object: empty for a static; the object itself without mind for a vanished
    /// entity; a character with its mind and that mind's side; any other entity with the mind and side of its
    /// first Caster behaviour.
    static Behavior_CasterFields FromObject(const Object& obj);
    /// The record for a cast-target choice. `LookupCaster` gives the record seen from the body stored in the
    /// object's first Caster behaviour (the object's own record when it has none); throws std::logic_error
    /// "LookupCaster does not work on ..." for a static object and "Unhandled Caster.Where: N" for another value.
    static Behavior_CasterFields FromObject(const Object& obj, Where where);

protected:
    void InitializeCaster(Behavior* slot, Behavior_Caster* state, Object parent, Behavior_CasterFields caster,
                          kit::FP chargeTime) override;
};

BOOST_DESCRIBE_ENUM(Caster::Where, Here, LookupCaster)
BOOST_DESCRIBE_STRUCT(Caster, (), ())

class Callback : public CallbackBase, public CallbackHook {
public:
    struct Entry {
        Caster::Where castTarget = Caster::Where::Here;
        AbilityEffectDataLink effect;
    };

    using CallbackBase::CallbackBase;
    SIM_TYPED_HOOKS(CallbackBase)

    std::vector<Entry> cast;

    /// Refuses a list that would fire a callback again, directly or through the effects it casts, since the
    /// callback would invoke itself for ever: throws std::invalid_argument naming the asset and the field.
    void Validate() const;
    /// Casts every entry from the parent, then ends the slot. An invocation reached again from inside its own
    /// casts is refused with an error line, since it would never end.
    void Invoke(Behavior* slot, Behavior_Callback* state, Object parent);
    void Invoke(Behavior* slot, EntityRef state, Object parent) override;
};

BOOST_DESCRIBE_STRUCT(Callback::Entry, (), (castTarget, effect))
BOOST_DESCRIBE_STRUCT(Callback, (), (cast))

/// Casts the linked effect with the record, charge time 0 and magnitude 0; a link that names no effect casts
/// nothing.
void CastEffect(const AbilityEffectDataLink& effect, const Behavior_CasterFields& caster, kit::FPVector2 position,
                kit::FPVector2 direction);

} // namespace sim
