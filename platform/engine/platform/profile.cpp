/*
 * Chooses the player's folder, creates it when needed and builds paths to files directly inside
 * it.
 */
#include "platform/engine/platform/profile.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine {

Profile::Profile(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (!std::filesystem::exists(folder_)) {
        std::filesystem::create_directories(folder_);
        // Runs only for a folder created just now; one that already exists keeps its permissions.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
}

std::filesystem::path Profile::DefaultFolder() {
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::filesystem::path(data) / "skirlane";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "skirlane";
    return std::filesystem::current_path() / "skirlane-profile";
}

std::filesystem::path Profile::File(std::string_view name) const {
    // The name must be a single path component, so the result stays directly inside the folder.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        throw std::invalid_argument("Not a profile file name: \"" + std::string(name) + "\"");
    return folder_ / std::string(name);
}

} // namespace engine
