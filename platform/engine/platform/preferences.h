#pragma once

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The player's key-value preferences, kept in one JSON file of the profile. Values are text, whole
/// numbers or numbers; reading a key as another kind gives the default. `Save` writes the file atomically;
/// a damaged file is logged and read as empty.
class Preferences {
public:
    /// Reads `file` when it exists; an empty path keeps the preferences in memory only.
    explicit Preferences(std::filesystem::path file = {});

    bool HasKey(std::string_view key) const { return values_.contains(key); }
    void DeleteKey(std::string_view key) { values_.erase(key); }

    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetString(std::string_view key, std::string_view value) { values_[key] = value; }
    int GetInt(std::string_view key, int fallback = 0) const;
    void SetInt(std::string_view key, int value) { values_[key] = value; }
    float GetFloat(std::string_view key, float fallback = 0) const;
    void SetFloat(std::string_view key, float value) { values_[key] = static_cast<double>(value); }

    /// Writes every value to the file (nothing without one); throws `std::runtime_error` and keeps the old
    /// file on failure.
    void Save() const;

private:
    std::filesystem::path file_;
    boost::json::object values_;
};

} // namespace engine
