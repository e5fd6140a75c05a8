#pragma once

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

    /// The JSON resource `name` ("<name>.json"); throws `std::runtime_error` when missing or malformed.
    boost::json::value LoadJson(std::string_view name) const;
    /// The resource names (file names without extension) directly inside the resource folder `folder`, sorted.
    std::vector<std::string> List(std::string_view folder) const;

private:
    std::filesystem::path Checked(std::string_view name, std::string_view extension) const;

    std::filesystem::path folder_;
};

} // namespace engine
