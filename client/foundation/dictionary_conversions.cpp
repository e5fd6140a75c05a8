#include "client/foundation/dictionary_conversions.h"

#include "platform/kit/log.h"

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
    case boost::json::kind::double_:
        return kit::detail::ToDisplayText(value.get_double());
    default:
        return boost::json::serialize(value);
    }
}

} // namespace client
