#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// Files that ship with the game, loaded by name from one folder: the text resource "Build id" is the file
/// "Build id.txt". The build writes them into the "resources" folder of the build folder.
class Resources {
public:
    explicit Resources(std::filesystem::path folder = DefaultFolder()) : folder_(std::move(folder)) {}
    /// "<folder of the running program>/../resources".
    static std::filesystem::path DefaultFolder();

    const std::filesystem::path& Folder() const { return folder_; }
    /// The text resource `name` exactly as stored; throws `std::runtime_error` when missing.
    std::string LoadText(std::string_view name) const;

private:
    std::filesystem::path folder_;
};

} // namespace engine
