#pragma once

#include "content/bake/assets/authored_asset.h"
#include "content/bake/assets/authored_document.h"

#include <vector>

namespace bake {

/// Whether the document is a map file: a map with the key `map`.
[[nodiscard]] bool IsMapFile(const AuthoredDocument& document);

/// Bakes one map file into its assets: the kit's map with its static colliders, the map's `MapExtraData` and the
/// polygons of its colliders. Throws BakeError for a bad map.
std::vector<AuthoredAsset> BakeMapFile(const AuthoredDocument& document);

} // namespace bake
