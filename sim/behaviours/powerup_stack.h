#pragma once

#include "sim/behaviours/damage.h"
#include "sim/game/characters/effect_hooks.h"

#include <boost/describe.hpp>

/// A stack of collected power-ups that raises the damage its character deals and its maximum health. In the
/// last-man-standing mode the stack belongs to the character's mind, so that it outlives the character: every
/// stack slot of the same kind on that mind's characters shares one state entity.
namespace sim {

class PowerupStack : public PowerupStackBase, public IThisCharacterDamageDealtModifier, public StackHook {
public:
    enum class Singleton : std::int32_t { Powerup = 0, HealthBuff = 1 };
    using PowerupStackBase::PowerupStackBase;
    SIM_TYPED_HOOKS(PowerupStackBase)

    /// Largest stack; 0 or less means no limit.
    std::int32_t maxStackSize = 0;
    kit::FP damageBoostRatioPerUnit;
    kit::FP healthBoostPerUnit;
    Singleton singleton = Singleton::Powerup;

    /// damage x (1 + stack size x `damageBoostRatioPerUnit`).
    [[nodiscard]] kit::FP Modify(Behavior* slot, kit::FP damage) const override;
    /// Grows the stack by `amount` within `maxStackSize` and raises the parent's maximum health to match.
    void IncreaseStackSize(EntityRef state, Object parent, std::int32_t amount) override;

protected:
    /// In last man standing, the stack the mind already holds: a new life takes it over without creating a state.
    [[nodiscard]] const Behavior_PowerupStack* SharedState(Object parent) const override;
    /// Adopts the stack the mind already holds, or makes this state the mind's stack.
    void Initialize(Behavior* slot, Behavior_PowerupStack* state, Object parent) override;

private:
    /// The mind's holder reference for this kind of stack, or null outside last man standing or without a mind.
    [[nodiscard]] EntityRef* Holder(Object parent) const;
};

BOOST_DESCRIBE_ENUM(PowerupStack::Singleton, Powerup, HealthBuff)
BOOST_DESCRIBE_STRUCT(PowerupStack, (), (maxStackSize, damageBoostRatioPerUnit, healthBoostPerUnit, singleton))

} // namespace sim
