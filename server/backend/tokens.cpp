/*
 * Issues session tokens and checks them using only the secret and the caller's clock, with no
 * stored state. Issue signs the encoded payload, and Verify recomputes that signature before it
 * decodes or parses anything. Each failed check gives the same empty result.
 */
#include "server/backend/tokens.h"

#include "platform/online/base64.h"
#include "server/backend/secrets.h"

#include <boost/json.hpp>

namespace server {

std::string TokenSigner::Issue(std::string_view userId, std::int64_t nowSeconds) const {
    boost::json::object claims;
    claims["uid"] = userId;
    claims["iat"] = nowSeconds;
    claims["exp"] = nowSeconds + SessionSeconds;
    // Verify ignores this value; it lets two tokens for one user in the same second differ.
    claims["n"] = RandomHex(4);
    const auto payload = online::EncodeBase64Url(boost::json::serialize(claims));
    return payload + "." + online::EncodeBase64Url(HmacSha256(secret_, payload));
}

std::optional<SessionClaims> TokenSigner::Verify(std::string_view token, std::int64_t nowSeconds) const {
    if (token.size() > 1024) return std::nullopt;
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto payload = token.substr(0, dot);
    // The HMAC covers the base64url text, not the JSON, so the payload must reach this line
    // exactly as it was sent.
    const auto expected = online::EncodeBase64Url(HmacSha256(secret_, payload));
    if (!ConstantTimeEquals(expected, token.substr(dot + 1))) return std::nullopt;
    const auto json = online::DecodeBase64Url(payload);
    if (!json) return std::nullopt;
    boost::system::error_code error;
    auto value = boost::json::parse(*json, error);
    if (error || !value.is_object()) return std::nullopt;
    const auto& object = value.as_object();
    const auto* uid = object.if_contains("uid");
    const auto* iat = object.if_contains("iat");
    const auto* exp = object.if_contains("exp");
    if (!uid || !uid->is_string() || !iat || !iat->is_int64() || !exp || !exp->is_int64()) return std::nullopt;
    SessionClaims claims{std::string(uid->as_string()), iat->as_int64(), exp->as_int64()};
    // The expiry second itself is refused: a token issued at 1000 expires at 4600, passing at 4599
    // but not at 4600.
    if (claims.expiresAt <= nowSeconds) return std::nullopt;
    return claims;
}

} // namespace server
