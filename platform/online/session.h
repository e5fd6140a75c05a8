#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace online {

/// A backend session: its token and what the token says. The token is a credential: never log it.
struct Session {
    std::string token;
    std::string userId;
    /// Unix seconds.
    std::int64_t expiresAt = 0;
    /// The login that made it created the account.
    bool created = false;
    /// Unix seconds by the server's clock when it made the token; 0 when the token does not say.
    std::int64_t issuedAt = 0;

    /// Reads a session back from its token text without a network call; none when the text is no token.
    static std::optional<Session> Restore(std::string_view token);
    /// Expired at `nowSeconds` (Unix seconds).
    [[nodiscard]] bool IsExpired(std::int64_t nowSeconds) const { return expiresAt <= nowSeconds; }
};

} // namespace online
