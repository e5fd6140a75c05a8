#pragma once

#include "content/bake/assets/authored_asset.h"
#include "content/bake/assets/view_catalog.h"

namespace bake {

/// Copies into a simulation asset what only its client container knows, as the containers do before they are
/// saved: view names and layers (heroes, behaviours, collectibles, spawned objects, the bomb, the constants), a
/// mode's display name, and the bots' per-second chances turned into per-update chances at `simulationRate` ticks
/// a second. Runs after the asset's own fields are read; fails through the asset's document for client data of
/// the wrong form or a chance outside 0..1.
void ApplyAuthoringHooks(AuthoredAsset& asset, ViewCatalog& views, int simulationRate);

/// The per-update chance of an event that happens with `perSecond` chance within a second when decided
/// `updatesPerSecond` times a second: 1 - (1 - perSecond)^(1 / updatesPerSecond), in single precision. With no
/// updates a second any positive chance becomes 1.
[[nodiscard]] float PerUpdateProbability(float perSecond, int updatesPerSecond);

} // namespace bake
