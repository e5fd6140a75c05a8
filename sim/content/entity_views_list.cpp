/*
 * Turns the list of entity views into JSON and back, and reads it from a content folder. `Load`
 * passes the whole file to `FromJson`, which checks the form entry by entry while it builds the
 * list; `ToJson` produces the form that `FromJson` accepts. Entries keep their order both ways.
 * Text of a wrong form is an exception, while a file that cannot be opened is just no list.
 */
#include "sim/content/entity_views_list.h"

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sim {

namespace {

/// A root stays inside the content folder: relative, without "..".
bool IsSafeRoot(std::string_view root) {
    // A backslash is refused on all platforms: where it is no separator, "a\..\b" would be one
    // single part and pass the loop below.
    if (root.empty() || root.front() == '/' || root.find('\\') != std::string_view::npos) return false;
    // Whole parts are compared, so "a/../b" is refused but "a..b/c" is accepted.
    for (const auto& part : std::filesystem::path(root))
        if (part == "..") return false;
    return true;
}

} // namespace

const EntityViewItem* EntityViewsListAsset::Find(std::string_view path) const {
    // The first entry wins if a path is repeated. The result points into `entries`, so it must not
    // be kept across a change to that vector.
    const auto found = std::ranges::find_if(entries, [&](const EntityViewItem& item) { return item.Path == path; });
    return found == entries.end() ? nullptr : &*found;
}

boost::json::value EntityViewsListAsset::ToJson() const {
    boost::json::array views;
    for (const auto& item : entries) {
        boost::json::object entry{{"path", item.Path}};
        // The key is left out, not written as null, because `FromJson` refuses a root that is not
        // a string.
        if (item.root) entry["root"] = *item.root;
        views.push_back(std::move(entry));
    }
    return boost::json::object{{"views", std::move(views)}};
}

EntityViewsListAsset EntityViewsListAsset::FromJson(std::string_view text) {
    boost::system::error_code error;
    // With an error code, malformed text does not throw here but yields a null value, so the
    // pointers below become null and one check covers both kinds of fault.
    const boost::json::value json = boost::json::parse(text, error);
    const auto* root = json.if_object();
    const auto* views = root != nullptr ? root->if_contains("views") : nullptr;
    if (error || views == nullptr || !views->is_array()) throw std::invalid_argument("the view list is not a list");
    EntityViewsListAsset list;
    for (const auto& value : views->as_array()) {
        const auto* entry = value.if_object();
        const auto* path = entry != nullptr ? entry->if_contains("path") : nullptr;
        if (path == nullptr || !path->is_string()) throw std::invalid_argument("a view of the list has no path");
        EntityViewItem item{std::string(path->as_string()), std::nullopt};
        if (const auto* file = entry->if_contains("root")) {
            if (!file->is_string() || !IsSafeRoot(file->as_string()))
                throw std::invalid_argument("the view " + item.Path + " has a root outside the content");
            item.root = std::string(file->as_string());
        }
        list.entries.push_back(std::move(item));
    }
    return list;
}

std::optional<EntityViewsListAsset> EntityViewsListAsset::Load(const std::filesystem::path& folder) {
    // An empty file does open, so it reaches `FromJson` and throws instead of counting as no list.
    std::ifstream in(folder / EntityViewsListFile, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return FromJson(text.str());
}

} // namespace sim
