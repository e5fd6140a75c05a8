#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace client {

/// A file of key=value lines; blank lines and lines beginning with "#" are skipped. Keys and values are kept
/// exactly as written around the first "=".
class ConfigFile {
public:
    explicit ConfigFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {}

    /// Reads the file again, replacing all values. A file that cannot be opened is an error; bad and repeated
    /// lines are warned about and skipped.
    void LoadValues();
    /// The value read for `key`, or none.
    std::optional<std::string> GetValue(std::string_view key) const;

private:
    std::filesystem::path fileName_;
    std::map<std::string, std::string, std::less<>> values_;
};

} // namespace client
