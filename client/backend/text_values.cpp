/*
 * Converts between text and flags, numbers or JSON values, with both number overloads sharing one
 * template.
 */
#include "client/backend/text_values.h"

#include "platform/kit/ascii_case.h"

#include <boost/json/serialize.hpp>

namespace client {

namespace {

template <class Real>
std::string RealText(Real value) {
    // 64 characters exceed the longest shortest-form double, so `error` needs no check.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

} // namespace

bool ReadFlag(std::string_view text) {
    const std::string lower = kit::AsciiLowercase(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    throw std::invalid_argument("Not a flag: " + std::string(text));
}

std::string NumberText(double value) {
    return RealText(value);
}

std::string NumberText(float value) {
    return RealText(value);
}

std::string JsonValueText(const boost::json::value& value) {
    // Serializing a string would add quotes: the JSON string "5" must come out as 5.
    return value.is_string() ? std::string(value.as_string()) : boost::json::serialize(value);
}

} // namespace client
