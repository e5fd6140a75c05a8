#pragma once

#include <string>
#include <string_view>

namespace server {

/// `bytes` bytes from the operating system's secure generator, as lower-case hexadecimal.
[[nodiscard]] std::string RandomHex(std::size_t bytes);

/// SHA-256 of `text` as lower-case hexadecimal: how device ids are stored, so that a copy of the database
/// does not hand out logins.
[[nodiscard]] std::string Sha256Hex(std::string_view text);

/// HMAC-SHA-256 of `message` under `key`, as raw bytes.
[[nodiscard]] std::string HmacSha256(std::string_view key, std::string_view message);

/// Compares two secrets in time that does not depend on where they differ.
[[nodiscard]] bool ConstantTimeEquals(std::string_view a, std::string_view b);

} // namespace server
