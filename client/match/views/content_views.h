#pragma once

#include <filesystem>

namespace kit {
class AssetRegistry;
}

namespace client {

/// Gives every view the baked content names (behaviours' looks, pending respawns, resurrection points) its
/// client side, made from the template of the same name in the content folder, unless it has one already: the
/// constants' spawn effect view becomes an `ImpendingSpawnView`, their resurrection point view a
/// `ResurrectionPointView`, and completed revives flash the spawn effect at the point.
void RegisterContentViews(kit::AssetRegistry& registry, const std::filesystem::path& folder);

} // namespace client
