/*
 * Decodes the base64url JSON in front of a token's first dot and copies its claims into a session.
 */
#include "platform/online/session.h"

#include "platform/online/base64.h"

#include <boost/json.hpp>

namespace online {

std::optional<Session> Session::Restore(std::string_view token) {
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto json = DecodeBase64Url(token.substr(0, dot));
    if (!json) return std::nullopt;
    boost::system::error_code error;
    const auto value = boost::json::parse(*json, error);
    if (error || !value.is_object()) return std::nullopt;
    const auto& object = value.as_object();
    const auto* uid = object.if_contains("uid");
    const auto* exp = object.if_contains("exp");
    // A text uid and an integer exp are required; an exp written as 1.5e9 parses as a double and
    // is refused.
    if (!uid || !uid->is_string() || !exp || !exp->is_int64()) return std::nullopt;
    const auto* iat = object.if_contains("iat");
    // Nothing read here tells whether the login created the account, so created is false.
    return Session{std::string(token), std::string(uid->as_string()), exp->as_int64(), false,
                   iat && iat->is_int64() ? iat->as_int64() : 0};
}

} // namespace online
