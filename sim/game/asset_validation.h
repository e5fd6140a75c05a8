#pragma once

#include "platform/kit/assets/asset_registry.h"

/// The checks that refuse loaded assets which would hang a match or index out of range: an empty or too long team
/// list, too many objectives, a scripted bot's input index outside the buttons or a firing period of 0, waypoint
/// and teleporter indices outside their lists, and cycles among ability effects, among transition guards or
/// through a callback that would invoke itself. Lists that only some modes need (spawn points, waypoints) are
/// checked when a match starts instead.
namespace sim {

/// Runs every check over the assets of `registry`, resolving links through it; throws std::invalid_argument whose
/// text names the first refused asset (class and GUID) and its field. The loader calls it once all assets are in.
/// The registry that was active before stays active.
void ValidateAssets(const kit::AssetRegistry& registry);

} // namespace sim
