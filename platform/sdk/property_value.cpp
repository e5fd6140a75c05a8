/*
 * Converts property values to Boost.JSON and back, choosing by the type held; a double that is not
 * finite becomes null, which `PropertyFromJson` turns into none.
 */
#include "platform/sdk/property_value.h"

#include <cmath>

namespace sdk {

boost::json::value ToJson(const PropertyValue& value) {
    struct Visitor {
        boost::json::value operator()(const std::string& text) const { return boost::json::string(text); }
        boost::json::value operator()(std::int64_t number) const { return number; }
        boost::json::value operator()(double number) const {
            // JSON has no form for NaN or infinity.
            if (!std::isfinite(number)) return nullptr;
            return number;
        }
        boost::json::value operator()(bool flag) const { return flag; }
    };
    return std::visit(Visitor{}, value);
}

boost::json::object ToJson(const PropertyMap& properties) {
    boost::json::object object;
    for (const auto& [key, value] : properties) object[key] = ToJson(value);
    return object;
}

std::optional<PropertyValue> PropertyFromJson(const boost::json::value& value) {
    if (const auto* text = value.if_string()) return PropertyValue(std::string(*text));
    // Integers and doubles stay apart: a parsed 1 comes back as an integer, 1.0 as a double.
    // Boost.JSON holds integers above the int64 range as uint64, which ends in none, as null,
    // arrays and objects do.
    if (const auto* number = value.if_int64()) return PropertyValue(*number);
    if (const auto* number = value.if_double()) return PropertyValue(*number);
    if (const auto* flag = value.if_bool()) return PropertyValue(*flag);
    return std::nullopt;
}

} // namespace sdk
