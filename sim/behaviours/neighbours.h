#pragma once

#include "platform/kit/assets/asset.h"
#include "platform/kit/fp_vector2.h"
#include "sim/behaviours/entity_collision_filter.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/world/variables.h"
#include "sim/state/alignment.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"
#include "sim/state/input.h"
#include "sim/state/kind_fields.h"

#include <vector>

/// What the behaviour families use of the characters, abilities and rules layers, in one place: those layers'
/// own headers, and the few accessors the families call them through.
namespace sim {

class Frame;

/// The inputs of the bomb roles. Provided by characters.
class PlantBomb : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
    void Update(Character_Input_State& state, sim::Character* character, bool pressed) override {
        (void)state, (void)character, (void)pressed;
    }
};
class DefuseBomb : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
    void Update(Character_Input_State& state, sim::Character* character, bool pressed) override {
        (void)state, (void)character, (void)pressed;
    }
};

/// The mind's side: the last member of its fields. Provided by rules.
[[nodiscard]] Alignment MindAlignment(const Mind* mind);
/// The mind's input of this tick. Provided by rules.
[[nodiscard]] InputStruct MindGetInput(Mind* mind);
/// The character's input after its input locks. Provided by characters.
[[nodiscard]] InputStruct CharacterGetInput(Character* character, const InputStruct& raw);
/// The first inactive input slot, given the template, or null with "Ran out of spaces for character inputs".
/// Provided by characters.
Character_Input* CharacterAddInput(Character* character, CharacterInput* input);
/// Changes a resource pool by `delta`, kept within its bounds. Provided by the resources family.
void ChangeFPResource(Behavior_FPResource* pool, const Object& parent, kit::FP delta);
/// The map's simulation data in the frame being simulated, or null.
[[nodiscard]] MapExtraData* CurrentMapExtraData();
/// The match's game-wide constants, or null.
[[nodiscard]] ExtraConstants* CurrentExtraConstants();
/// The running mode's asset, or null.
[[nodiscard]] GameRulesData* CurrentGameRules();

} // namespace sim
