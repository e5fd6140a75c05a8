#pragma once

#include "sim/state/alignment.h"
#include "sim/state/asset_types.h"
#include "sim/state/entities.h"
#include "sim/state/globals.h"
#include "sim/state/input.h"

#include <optional>
#include <vector>

/// What characters, abilities and revive points read of minds and of the running mode, in one place.
namespace sim::MindAccess {

/// The mind's side; none for null.
[[nodiscard]] Alignment AlignmentOf(const Mind* mind);
/// The side of a mind reference; none when it does not resolve.
[[nodiscard]] Alignment AlignmentOf(EntityRefMind mind);
/// Whether the mind's controller is a human player's.
[[nodiscard]] bool IsPlayerMind(const Mind* mind);
/// Marks the player slot of a human player's mind; nothing for other minds or a player index out of range.
void SetPlayerState(const Mind* mind, Player_state state);
/// The mind's input of this tick through its controller, all zero without one.
[[nodiscard]] InputStruct InputOf(const Mind* mind);
/// The hero the mind spawns as, or null.
[[nodiscard]] CharacterData* CharacterTemplateOf(const Mind* mind);
/// Spawn ability i (0..3), or null.
[[nodiscard]] AbilityData* AbilityOnSpawn(const Mind* mind, int i);
/// The asset reference of the controller.
[[nodiscard]] AssetRef<MindData> TemplateRefOf(const Mind* mind);
/// The controller's hook once the character is set up.
void InitCharacter(Mind* mind, sim::Character* character);
/// The running mode's rule; false without a running mode.
[[nodiscard]] bool IsFriendly(const Alignment& a, const Alignment& b);
/// The running mode's spawn effects, for everyone and for humans.
[[nodiscard]] const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawn();
[[nodiscard]] const std::vector<BehaviorTemplateLink>* ModeApplyOnSpawnToHumans();
/// The mode is the singleplayer one; its rules state is then the singleplayer member.
[[nodiscard]] bool ModeIsSingleplayer();
/// Lives per player of a last-man-standing mode; nothing for another mode.
[[nodiscard]] std::optional<std::int32_t> LivesPerPlayer();
/// A mind's remaining lives in last man standing.
[[nodiscard]] std::int32_t LivesRemaining(const Mind* mind);

} // namespace sim::MindAccess
