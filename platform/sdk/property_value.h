#pragma once

#include <boost/json/value.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace sdk {

/// One value of an event's property map or of a user property. Integers of every width widen to 64 bits and
/// single-precision values to double; a text literal is a text, never a bool.
using PropertyValue = std::variant<std::string, std::int64_t, double, bool>;

/// Property maps by key; one entry per key.
using PropertyMap = std::map<std::string, PropertyValue>;

/// `value` as JSON; a double that is not finite (which JSON cannot hold) becomes null.
boost::json::value ToJson(const PropertyValue& value);
/// `properties` as one JSON object.
boost::json::object ToJson(const PropertyMap& properties);
/// The property value that `value` holds: a text, an integer, a finite double or a bool; none otherwise.
std::optional<PropertyValue> PropertyFromJson(const boost::json::value& value);

} // namespace sdk
