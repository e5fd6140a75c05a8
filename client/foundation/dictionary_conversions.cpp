/*
 * Renders JSON field values as text in two styles that differ for flags and for single-precision
 * numbers; ValueText handles the rest for both.
 */
#include "client/foundation/dictionary_conversions.h"

#include "platform/kit/log.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <iterator>

namespace client {

namespace {
template <class Number>
std::string ShortestText(Number value) {
    // The longest shortest-form double, such as -2.2250738585072014e-308, takes 24 characters, so
    // the result fits and the error code is not looked at.
    char text[32];
    char* end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(std::begin(text), end);
}
} // namespace

std::string detail::ValueText(const boost::json::value& value) {
    switch (value.kind()) {
    case boost::json::kind::string:
        return std::string(value.get_string());
    case boost::json::kind::bool_:
        return kit::detail::ToDisplayText(value.get_bool());
    case boost::json::kind::int64:
        return std::to_string(value.get_int64());
    case boost::json::kind::uint64:
        return std::to_string(value.get_uint64());
    case boost::json::kind::double_:
        return ShortestText(value.get_double());
    default:
        return boost::json::serialize(value);
    }
}

std::string detail::JsonText(const engine::FieldType& type, const boost::json::value& value) {
    if (value.is_bool()) return value.get_bool() ? "true" : "false";
    // A float 0.1 widened to double would print as 0.10000000149011612; narrowing it back first
    // gives 0.1.
    if (value.is_double() && &type == &engine::FieldTypeOf<float>())
        return ShortestText(static_cast<float>(value.get_double()));
    return ValueText(value);
}

} // namespace client
