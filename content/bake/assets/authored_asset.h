#pragma once

#include "content/bake/assets/authored_document.h"
#include "platform/kit/assets/asset.h"
#include "sim/content/asset_classes.h"

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bake {

/// One asset as an author wrote it: made, with its fields still in authored form until the whole content is known
/// (links and polygon names need every asset).
struct AuthoredAsset {
    const sim::AssetClass* assetClass = nullptr;
    std::shared_ptr<kit::Asset> asset;
    /// The asset's own fields (every key but class, guid, name and client); empty for assets made by a baker.
    boost::json::object fields;
    /// The client container's data, as client values.
    std::optional<boost::json::object> client;
    /// Where the asset was written; a baked map's assets point at the map file.
    const AuthoredDocument* document = nullptr;
    std::string place;
    /// Gives the asset the ids of the assets it names by number (a map's polygons), once every asset's id is
    /// known; may be unset.
    std::function<void(const std::function<std::int32_t(std::string_view guid)>& idOf)> resolveIds;
};

/// The assets of a file holding `assets:`, a list of maps with `class`, `guid`, optional `name` and `client`, then
/// the class's fields by name. Throws BakeError for an entry that is not a map, an unknown class (naming the close
/// ones), a missing or invalid GUID, or a `client` that is not a map.
std::vector<AuthoredAsset> ReadAssetFile(const AuthoredDocument& document);

/// Whether the document is an asset file: a map with the key `assets`.
[[nodiscard]] bool IsAssetFile(const AuthoredDocument& document);

} // namespace bake
