#include "client/foundation/dictionary_conversions.h"

#include "platform/kit/log.h"

#include <boost/json/serialize.hpp>

#include <charconv>
#include <iterator>

namespace client {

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
    case boost::json::kind::double_: {
        char text[32];
        char* end = std::to_chars(std::begin(text), std::end(text), value.get_double()).ptr;
        return std::string(std::begin(text), end);
    }
    default:
        return boost::json::serialize(value);
    }
}

} // namespace client
