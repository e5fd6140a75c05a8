/*
 * Turns view names into template files and reads each template's layer. Layer asks Find for the
 * file, parses it and keeps the number in layers_, so a repeated name needs no disk access. A name
 * without a file is cached as 0 and noted in missing_, which means Missing reports only names that
 * Layer was asked for; calling Find alone records nothing.
 */
#include "content/bake/assets/view_catalog.h"

#include <boost/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bake {

namespace fs = std::filesystem;

std::optional<fs::path> ViewCatalog::Find(std::string_view view) const {
    // A leading '/' has to go, because joining an absolute path with operator/ would drop
    // contentDir_.
    if (view.empty() || view == EmptyView || view.find("..") != std::string_view::npos || view.front() == '/')
        return std::nullopt;
    // The order matters: a template under models/ wins over one of the same name directly below
    // the content folder.
    for (const fs::path& candidate :
         {contentDir_ / "models" / (std::string(view) + ".json"), contentDir_ / (std::string(view) + ".json")})
        if (fs::is_regular_file(candidate)) return candidate;
    return std::nullopt;
}

int ViewCatalog::Layer(std::string_view view) {
    if (view.empty() || view == EmptyView) return 0;
    if (auto known = layers_.find(view); known != layers_.end()) return known->second;
    const auto file = Find(view);
    int layer = 0;
    if (!file) {
        missing_[std::string(view)] = true;
    } else {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        boost::system::error_code error;
        const auto json = boost::json::parse(text.str(), error);
        if (error || !json.is_object()) throw std::runtime_error(file->string() + ": not a JSON template");
        if (const auto* value = json.get_object().if_contains("layer")) {
            // A layer written as 3.0 parses as a double and is refused too.
            if (!value->is_int64() || value->get_int64() < 0 || value->get_int64() > 31)
                throw std::runtime_error(file->string() + ": /layer: expected a layer 0..31");
            layer = static_cast<int>(value->get_int64());
        }
    }
    // Reached only when nothing was thrown, so a bad template is never cached and fails again on
    // the next call.
    layers_.emplace(std::string(view), layer);
    return layer;
}

std::vector<std::string> ViewCatalog::Missing() const {
    std::vector<std::string> names;
    names.reserve(missing_.size());
    for (const auto& [name, flag] : missing_) names.push_back(name);
    return names;
}

} // namespace bake
