#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bake {

/// The view templates of the content folder, found by view name: "heroes/tarvick" is the template
/// models/heroes/tarvick.json, "effects/gaff" is effects/gaff.json. A view's layer is the "layer" of the template's
/// root object (0 when it has none).
class ViewCatalog {
public:
    /// The placeholder that names no view.
    static constexpr std::string_view EmptyView = "EmptyView";

    explicit ViewCatalog(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

    /// The template file of a view, or none when there is none.
    [[nodiscard]] std::optional<std::filesystem::path> Find(std::string_view view) const;
    /// The layer of the view's root object; 0 for the placeholder and for a view without a template (which is
    /// noted once in `Missing`). Throws std::runtime_error for a template that is not JSON or has a bad layer.
    [[nodiscard]] int Layer(std::string_view view);
    /// The views asked for that have no template, in name order.
    [[nodiscard]] std::vector<std::string> Missing() const;

private:
    std::filesystem::path contentDir_;
    std::map<std::string, int, std::less<>> layers_;
    std::map<std::string, bool, std::less<>> missing_;
};

} // namespace bake
