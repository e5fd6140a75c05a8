#pragma once

#include "platform/kit/fp_vector2.h"
#include "sim/game/abilities/ability_data.h"
#include "sim/game/abilities/ability_effect.h"
#include "sim/game/abilities/character_input.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/world/variables.h"
#include "sim/state/alignment.h"
#include "sim/state/entities.h"
#include "sim/state/input.h"
#include "sim/state/kind_fields.h"

/// What the behaviour families use of the characters, abilities and rules layers, under the names the families
/// call them by.
namespace sim {

/// The mind's side; none for null.
[[nodiscard]] Alignment MindAlignment(const Mind* mind);
/// The mind's input of this tick through its controller; all zero without one.
[[nodiscard]] InputStruct MindGetInput(Mind* mind);
/// The first inactive input slot of the character, given the input, or null with "Ran out of spaces for
/// character inputs".
Character_Input* CharacterAddInput(Character* character, const CharacterInputLink& input);
/// Changes a resource pool by `delta`, kept within its bounds, with its empty and full reactions.
void ChangeFPResource(Behavior_FPResource* pool, const Object& parent, kit::FP delta);
/// The map's simulation data in the frame being simulated, or null.
[[nodiscard]] const MapExtraData* CurrentMapExtraData();
/// The match's game-wide constants, or null.
[[nodiscard]] ExtraConstants* CurrentExtraConstants();
/// The running mode's asset, or null.
[[nodiscard]] GameRulesData* CurrentGameRules();

} // namespace sim
