#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace online {

/// The text member `key` of a backend reply, or empty when it is missing or no text: replies leave out
/// members that are empty.
[[nodiscard]] std::string TextField(const boost::json::object& object, std::string_view key);

/// The integer member `key` of a backend reply, or 0 when it is missing or no integer.
[[nodiscard]] std::int64_t IntField(const boost::json::object& object, std::string_view key);

/// `items` as a JSON list of texts, as requests carry ids.
[[nodiscard]] boost::json::array TextList(const std::vector<std::string>& items);

} // namespace online
