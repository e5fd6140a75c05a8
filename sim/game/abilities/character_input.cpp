/*
 * Turns a character's aim and a slot's pressed flag into one tick of an ability slot.
 * UpdateInputSlot resolves the slot's input asset and calls its virtual Update; the ability
 * version keeps no data of its own, reading its target index from the slot state that Initialize
 * writes.
 */
#include "sim/game/abilities/character_input.h"

#include "platform/kit/fp_math.h"
#include "platform/kit/log.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/ability_state.h"
#include "sim/game/characters/character.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/errors.h"

namespace sim {

void AbilityInput::Initialize(Character_Input_State& state, int abilityIdx) {
    state.ability.abilityIdx = abilityIdx;
}

void AbilityInput::Update(Character_Input_State& state, sim::Character* character, bool pressed) {
    const InputStruct input = CharacterOps::GetInput(character);
    const kit::FPVector2 direction = kit::FPMath::Normalize(input.UnnormalizedCastDirection_WorldCoordinates);
    // A magnitude of 1.7 reaches the ability as 1, a negative one as 0.
    const kit::FP magnitude = kit::FPMath::Clamp01(input.castMagnitude);
    const int index = state.ability.abilityIdx;
    if (index < 0 || index >= CharacterFields::AbilitiesSize) {
        kit::Log::Error(kit::Format("An ability input names ability slot {0}", index));
        return;
    }
    AbilityState* slot = &character->Fields.Abilities[index];
    // Runs on unpressed ticks too, since a running graph and the cooldown advance through it.
    AbilityStates::Update(slot, ReferencedAsset(slot->_template), character, direction, magnitude, pressed);
}

void UpdateInputSlot(Character_Input* slot, sim::Character* character, bool pressed) {
    CharacterInput* input = ReferencedAsset(slot->_template);
    if (input == nullptr) throw NullReferenceError("An active input slot has no input asset");
    input->Update(slot->state, character, pressed);
}

} // namespace sim
