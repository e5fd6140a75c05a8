/*
 * Turns resource names into paths under one folder and reads or lists what is there. Both loaders
 * pass names through `Checked` before touching the disk, and so does `List` unless it is given the
 * empty name, which means the resource folder itself.
 */
#include "platform/engine/platform/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

std::filesystem::path Resources::DefaultFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "resources";
    // Two steps up: `/opt/game/bin/run` gives `/opt/game/resources`.
    return program.parent_path().parent_path() / "resources";
}

std::filesystem::path Resources::Checked(std::string_view name, std::string_view extension) const {
    // Inner slashes are allowed, so `maps/one` reaches a subfolder. Two dots in a row are refused
    // anywhere, even in `a..b`.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos)
        throw std::invalid_argument("Not a resource name: " + std::string(name));
    // The extension is appended as text, so a dot in the name survives: `v1.2` becomes `v1.2.txt`.
    return folder_ / (std::string(name) + std::string(extension));
}

boost::json::value Resources::LoadJson(std::string_view name) const {
    std::ifstream stream(Checked(name, ".json"), std::ios::binary);
    if (!stream) throw std::runtime_error("No JSON resource \"" + std::string(name) + "\" in " + folder_.string());
    std::stringstream text;
    text << stream.rdbuf();
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(text.str(), error);
    if (error) throw std::runtime_error("The resource \"" + std::string(name) + "\" is not JSON: " + error.message());
    return parsed;
}

std::vector<std::string> Resources::List(std::string_view folder) const {
    std::vector<std::string> names;
    const std::filesystem::path path = folder.empty() ? folder_ : Checked(folder, "");
    std::error_code error;
    // A folder that can't be opened sets `error` and yields an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (entry.is_regular_file()) names.push_back(entry.path().stem().string());
    // Directory order is unspecified, hence the sort. Files differing only in extension appear as
    // equal names.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Resources::LoadText(std::string_view name) const {
    std::ifstream stream(Checked(name, ".txt"), std::ios::binary);
    if (!stream) throw std::runtime_error("No text resource \"" + std::string(name) + "\" in " + folder_.string());
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace engine
