/*
 * Writes small JSON payloads by hand and reads JSON with checks that report bad input as
 * std::invalid_argument. ReadJson does the parsing; ReadJsonObject and DeserializeSqlList build on
 * it and then check the form. The member readers work on an object that is already parsed, and
 * Narrow brings 64-bit integers down to 32 bits.
 */
#include "client/backend/json_text.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <limits>
#include <stdexcept>
#include <string>

namespace client {

// The value is encoded here, so that Build can join texts and numbers alike. Members keep the
// order of the calls, and a key given twice is written twice.
HandBuiltPayload& HandBuiltPayload::Text(std::string_view key, std::string_view value) {
    members_.emplace_back(std::string(key), JsonString(value));
    return *this;
}

HandBuiltPayload& HandBuiltPayload::Number(std::string_view key, std::int64_t value) {
    members_.emplace_back(std::string(key), std::to_string(value));
    return *this;
}

std::string HandBuiltPayload::Build() const {
    std::string text = "{ ";
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (i > 0) text += ", ";
        text += JsonString(members_[i].first) + ": " + members_[i].second;
    }
    return text + " }";
}

std::string JsonString(std::string_view text) {
    return boost::json::serialize(boost::json::string_view(text.data(), text.size()));
}

boost::json::value ReadJson(std::string_view text) {
    boost::system::error_code error;
    // The overload with an error code reports bad syntax here instead of throwing the library's
    // own exception type. Text left over after the first value is an error too.
    boost::json::value value = boost::json::parse(boost::json::string_view(text.data(), text.size()), error);
    if (error) throw std::invalid_argument("Unreadable JSON: " + error.message());
    return value;
}

boost::json::object ReadJsonObject(std::string_view text) {
    boost::json::value value = ReadJson(text);
    if (!value.is_object()) throw std::invalid_argument("Expected a JSON object");
    return std::move(value.as_object());
}

std::optional<std::string> TextMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(boost::json::string_view(key.data(), key.size()));
    if (!value || !value->is_string()) return std::nullopt;
    return std::string(value->as_string());
}

std::int64_t IntegerMember(const boost::json::object& object, std::string_view key) {
    const auto* value = object.if_contains(boost::json::string_view(key.data(), key.size()));
    if (!value) throw std::invalid_argument("Missing member " + std::string(key));
    // The parser holds an integer as signed when it fits and as unsigned only above that range.
    // 3.0 is held as a double and is therefore refused.
    if (value->is_int64()) return value->as_int64();
    if (value->is_uint64() && value->as_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(value->as_uint64());
    throw std::invalid_argument("Member " + std::string(key) + " is not an integer");
}

std::int32_t Narrow(std::int64_t value) {
    // Both limits are included: 2147483647 passes and 2147483648 throws.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("The number " + std::to_string(value) + " is out of range");
    return static_cast<std::int32_t>(value);
}

std::optional<std::vector<std::string>> DeserializeSqlList(const std::optional<std::string>& reply) {
    if (!reply || reply->empty()) return std::nullopt;
    // Has to come before the parsing, since an object would be refused below for not being an
    // array.
    if (*reply == "{}") return std::vector<std::string>{};
    boost::json::value value = ReadJson(*reply);
    if (!value.is_array()) throw std::invalid_argument("Expected a JSON array of objects");
    std::vector<std::string> list;
    for (const auto& entry : value.as_array()) {
        if (!entry.is_object() || entry.as_object().empty())
            throw std::invalid_argument("Expected a JSON array of objects");
        // Only the first member of each object counts, and its key is not looked at:
        // [{"a":"x"},{"b":"y"}] gives x and y.
        const auto& first = entry.as_object().begin()->value();
        if (!first.is_string()) throw std::invalid_argument("Expected text values in the list");
        list.emplace_back(first.as_string());
    }
    return list;
}

} // namespace client
