#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

/// What a session token says: whose it is and until when (Unix seconds).
struct SessionClaims {
    std::string userId;
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
};

/// Signs and checks session tokens: base64url of a small JSON object, a dot, base64url of its HMAC-SHA-256
/// under the server's token secret. A token is checked by signature and expiry alone, so every token issued
/// stays valid until it expires, however many logins follow it.
class TokenSigner {
public:
    static constexpr std::int64_t SessionSeconds = 3600;

    explicit TokenSigner(std::string secret) : secret_(std::move(secret)) {}

    /// A token for `userId` issued at `nowSeconds`, valid for an hour.
    [[nodiscard]] std::string Issue(std::string_view userId, std::int64_t nowSeconds) const;
    /// The claims of a well-signed token that has not expired at `nowSeconds`; none otherwise.
    [[nodiscard]] std::optional<SessionClaims> Verify(std::string_view token, std::int64_t nowSeconds) const;

private:
    std::string secret_;
};

} // namespace server
