#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// The one folder that holds all of a player's files (preferences, device id, caches). By default it is
/// "$XDG_DATA_HOME/skirlane" (or "~/.local/share/skirlane"); programs take another with `--profile DIR`.
class Profile {
public:
    /// Uses `folder`, creating it (owner-only) when missing; throws `std::filesystem::filesystem_error`.
    explicit Profile(std::filesystem::path folder);
    /// The default folder for this user, from the environment.
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return folder_; }
    /// The path of the profile file `name`; names with folders or ".." are refused with `std::invalid_argument`.
    std::filesystem::path File(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

} // namespace engine
