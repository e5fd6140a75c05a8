#pragma once

#include "content/bake/assets/authored_asset.h"
#include "content/bake/assets/authored_document.h"
#include "content/bake/assets/view_catalog.h"

#include <string>
#include <vector>

namespace bake {

/// Whether the document is a map file: a map with the key `map`.
[[nodiscard]] bool IsMapFile(const AuthoredDocument& document);

/// What baking a map reports: a line for each kind of marker baked, and faults that do not stop the bake: warnings,
/// and errors of content that still bakes (a circle under a scale that is not uniform keeps its radius).
struct MapBakeLog {
    std::vector<std::string> info;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

/// Bakes one map file into its assets: the kit's map with its static colliders, the map's `MapExtraData`, the
/// polygons of its colliders, and the `StaticColliderBakedData` of each collider that names one in `bakedData` (and
/// the `ClientStaticColliderBakedData` of each that names one in `clientBakedData`), holding that collider's index. A
/// permanent with a view takes that view's layer from `views` (when given) as its collision layer. Throws BakeError for
/// a bad map.
std::vector<AuthoredAsset> BakeMapFile(const AuthoredDocument& document, MapBakeLog* log = nullptr,
                                       ViewCatalog* views = nullptr);

} // namespace bake
