#pragma once

#include <boost/json/value.hpp>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

/// One value of an event's property map or of a user property. Integers of every width widen to 64 bits and
/// single-precision values to double; a text literal is a text, never a bool.
using PropertyValue = std::variant<std::string, std::int64_t, double, bool>;

/// Properties by key, one entry per key, in the order in which their keys were first added: events and stored
/// user properties list them as they were given. Setting a key again replaces its value in place.
class PropertyMap {
public:
    using value_type = std::pair<std::string, PropertyValue>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    PropertyMap() = default;
    /// A repeated key keeps its first place and its last value.
    PropertyMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) (*this)[key] = value;
    }

    /// The value under `key`, added at the end (as an empty text) when the key is new.
    PropertyValue& operator[](std::string_view key) {
        if (auto found = find(key); found != end()) return found->second;
        return entries_.emplace_back(std::string(key), PropertyValue{}).second;
    }
    /// Adds `value` under `key` at the end unless the key is there; the entry and whether it was added.
    std::pair<iterator, bool> emplace(std::string_view key, PropertyValue value) {
        if (auto found = find(key); found != end()) return {found, false};
        entries_.emplace_back(std::string(key), std::move(value));
        return {std::prev(entries_.end()), true};
    }
    [[nodiscard]] iterator find(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(), [key](const value_type& e) { return e.first == key; });
    }
    [[nodiscard]] const_iterator find(std::string_view key) const {
        return std::find_if(entries_.begin(), entries_.end(), [key](const value_type& e) { return e.first == key; });
    }
    [[nodiscard]] bool contains(std::string_view key) const { return find(key) != end(); }

    [[nodiscard]] iterator begin() { return entries_.begin(); }
    [[nodiscard]] iterator end() { return entries_.end(); }
    [[nodiscard]] const_iterator begin() const { return entries_.begin(); }
    [[nodiscard]] const_iterator end() const { return entries_.end(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    /// Equal when they hold the same entries in the same order.
    bool operator==(const PropertyMap&) const = default;

private:
    std::vector<value_type> entries_;
};

/// `value` as JSON; a double that is not finite (which JSON cannot hold) becomes null.
boost::json::value ToJson(const PropertyValue& value);
/// `properties` as one JSON object.
boost::json::object ToJson(const PropertyMap& properties);
/// The property value that `value` holds: a text, an integer, a finite double or a bool; none otherwise.
std::optional<PropertyValue> PropertyFromJson(const boost::json::value& value);

} // namespace sdk
