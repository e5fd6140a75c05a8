#pragma once

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace client {

/// A request payload written by hand: "{ " + `"key": value` pairs joined by ", " + " }". Texts are JSON
/// strings; numbers and flags are written as they are.
class HandBuiltPayload {
public:
    HandBuiltPayload& Text(std::string_view key, std::string_view value);
    HandBuiltPayload& Number(std::string_view key, std::int64_t value);
    std::string Build() const;

private:
    std::vector<std::pair<std::string, std::string>> members_;
};

/// `text` as a JSON string literal.
std::string JsonString(std::string_view text);
/// Parses `text` as JSON; throws std::invalid_argument with the reader's message.
boost::json::value ReadJson(std::string_view text);
/// Parses `text` as a JSON object; throws std::invalid_argument otherwise.
boost::json::object ReadJsonObject(std::string_view text);
/// The member as a text, or none when it is missing or not a text.
std::optional<std::string> TextMember(const boost::json::object& object, std::string_view key);
/// The member as a 64-bit integer; throws std::invalid_argument when it is missing or not an integer.
std::int64_t IntegerMember(const boost::json::object& object, std::string_view key);
/// `value` as a 32-bit int; std::invalid_argument when it does not fit, so that no number from the wire wraps.
std::int32_t Narrow(std::int64_t value);

/// The list form of the reward and referral procedures: none for no or an empty reply, an empty list for
/// "{}", else the first member's text of each object of a JSON array (throws for any other form).
std::optional<std::vector<std::string>> DeserializeSqlList(const std::optional<std::string>& reply);

} // namespace client
