#pragma once

#include "platform/sdk/property_value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

/// The property bag of one analytics event or session: text, whole-number, flag and real values by key. A
/// later value replaces an earlier one under the same key.
class PlayerEventProperties {
public:
    void AddProperty(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }
    void AddProperty(std::string_view key, const char* value) { AddProperty(key, std::string(value)); }
    void AddProperty(std::string_view key, std::int32_t value) {
        values_[std::string(key)] = static_cast<std::int64_t>(value);
    }
    void AddProperty(std::string_view key, bool value) { values_[std::string(key)] = value; }
    void AddProperty(std::string_view key, double value) { values_[std::string(key)] = value; }
    void AddProperty(std::string_view key, float value) { values_[std::string(key)] = static_cast<double>(value); }

    /// Stores a value of any property kind.
    void Set(std::string_view key, sdk::PropertyValue value) { values_[std::string(key)] = std::move(value); }
    void Clear() { values_.clear(); }
    /// The value under `key`, or none.
    std::optional<sdk::PropertyValue> TryGetValue(std::string_view key) const {
        auto found = values_.find(std::string(key));
        if (found == values_.end()) return std::nullopt;
        return found->second;
    }
    const sdk::PropertyMap& GetAnalyticsProperties() const { return values_; }

private:
    sdk::PropertyMap values_;
};

} // namespace client
