/*
 * Reads members of a JSON object without throwing on a wrong type, and builds text arrays.
 */
#include "platform/online/json_fields.h"

namespace online {

std::string TextField(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value && value->is_string() ? std::string(value->as_string()) : std::string();
}

// A number held as a double, such as 3.0, or as an unsigned 64-bit value also gives 0.
std::int64_t IntField(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(key);
    return value && value->is_int64() ? value->as_int64() : 0;
}

boost::json::array TextList(const std::vector<std::string>& items) {
    boost::json::array list;
    for (const auto& item : items) list.push_back(boost::json::string(item));
    return list;
}

} // namespace online
