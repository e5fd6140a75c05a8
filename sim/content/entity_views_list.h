#pragma once

#include <boost/json/value.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

/// The name of the entity view list inside a content folder.
inline constexpr std::string_view EntityViewsListFile = "entity_views.json";

/// One view of the list: its path (the GUID of its `EntityView` asset, the name the simulation gives it) and the
/// template file its objects are made from, relative to the content folder; no root for a view without a template.
struct EntityViewItem {
    std::string Path;
    std::optional<std::string> root;
};

/// Every view the content names, in path order, with the template that makes it. The bake writes it beside the
/// assets; the client loads it by name and builds each view from its root.
struct EntityViewsListAsset {
    std::vector<EntityViewItem> entries;

    /// The entry of this path, or null.
    [[nodiscard]] const EntityViewItem* Find(std::string_view path) const;
    /// {"views": [{"path", "root"?}, ...]}.
    [[nodiscard]] boost::json::value ToJson() const;
    /// Reads the list's text; throws std::invalid_argument for text of another form and for a root that is
    /// absolute or leads out of the content folder.
    [[nodiscard]] static EntityViewsListAsset FromJson(std::string_view text);
    /// The list of a content folder; none when the folder has no list. Throws what `FromJson` throws.
    [[nodiscard]] static std::optional<EntityViewsListAsset> Load(const std::filesystem::path& folder);
};

} // namespace sim
