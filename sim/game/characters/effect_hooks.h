#pragma once

#include "platform/kit/fp.h"
#include "sim/state/entity_ref.h"
#include "sim/state/input.h"
#include "sim/state/object.h"

#include <cstdint>

/// What characters, abilities and effects ask of the behaviour templates they do not own. A behaviour template
/// takes part by also deriving from the matching interface; templates that do not are left alone.
namespace sim {

struct Behavior;

/// An effect that scales its character's move speed and turn rate while it is active.
class MoveSpeedModifierHook {
public:
    virtual ~MoveSpeedModifierHook() = default;
    [[nodiscard]] virtual kit::FP SpeedMultiplier() const = 0;
    [[nodiscard]] virtual kit::FP TurnMultiplier() const = 0;
};

/// An effect that changes its character's input of the tick.
class InputFilterHook {
public:
    virtual ~InputFilterHook() = default;
    [[nodiscard]] virtual InputStruct Apply(InputStruct input, sim::Character* character) const = 0;
};

/// A behaviour whose effects are cast when its owner dies; `killer` may be null.
class DeathHook {
public:
    virtual ~DeathHook() = default;
    virtual void Death(Object parent, Mind* killer) = 0;
};

/// A behaviour that an effect can fire.
class CallbackHook {
public:
    virtual ~CallbackHook() = default;
    virtual void Invoke(Behavior* slot, EntityRef state, Object parent) = 0;
};

/// A powerup stack whose size effects can grow.
class StackHook {
public:
    virtual ~StackHook() = default;
    virtual void IncreaseStackSize(EntityRef state, Object parent, std::int32_t amount) = 0;
};

} // namespace sim
