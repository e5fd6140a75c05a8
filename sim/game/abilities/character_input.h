#pragma once

#include "platform/kit/assets/asset.h"
#include "sim/state/kind_fields.h"

#include <boost/describe.hpp>

namespace sim {

/// What an input slot of a character does with its pressed flag each tick.
class CharacterInput : public kit::Asset {
public:
    using kit::Asset::Asset;
    /// One tick of the slot: `state` is the slot's own union, `pressed` the flag it received.
    virtual void Update(Character_Input_State& state, sim::Character* character, bool pressed) = 0;
};

BOOST_DESCRIBE_STRUCT(CharacterInput, (), ())

/// The input that drives one of the character's four ability slots.
class AbilityInput final : public CharacterInput {
public:
    using CharacterInput::CharacterInput;

    /// Stores the ability slot index the input drives.
    static void Initialize(Character_Input_State& state, int abilityIdx);
    /// Turns the aim of the tick into an update of the ability slot. An index outside 0..3 in the state (a peer's
    /// snapshot) is logged and the tick of the slot skipped.
    void Update(Character_Input_State& state, sim::Character* character, bool pressed) override;
};

BOOST_DESCRIBE_STRUCT(AbilityInput, (CharacterInput), ())

/// One tick of an input slot through its input asset; throws NullReferenceError when the slot names none.
void UpdateInputSlot(Character_Input* slot, sim::Character* character, bool pressed);

} // namespace sim
