/*
 * Books a delayed spawn for the caster's mind at the cast position, then copies the linked add-on
 * behaviours into the pending record, whose array has a fixed size.
 */
#include "sim/game/abilities/schedule_spawn.h"

#include "platform/kit/log.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/frame.h"

#include <algorithm>

namespace sim {

void ScheduleSpawn::Cast(Behavior_CasterFields caster, kit::FP, kit::FPVector2 castPosition, kit::FPVector2, kit::FP) {
    ImpendingSpawn* spawn = Rules::CreatePendingSpawn(caster.mind, castPosition, secondsUntilSpawn);
    std::size_t n = addOnSpawn.size();
    if (n > ImpendingSpawnFields::addOnSpawnSize) {
        kit::Log::Warn(kit::Format("addOnSpawn has more than the max allowed entries ({0})",
                                   ImpendingSpawnFields::addOnSpawnSize));
        // Keeps the loop inside that array: six links with room for four store the first four.
        n = ImpendingSpawnFields::addOnSpawnSize;
    }
    for (std::size_t i = 0; i < n; ++i)
        spawn->Fields.addOnSpawn[i] = AssetRef<BehaviorTemplate>(LinkedAsset(addOnSpawn[i]));
}

} // namespace sim
