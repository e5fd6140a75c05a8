#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace online {

/// `bytes` in the standard base64 alphabet with `=` padding, as HTTP basic authorisation wants it.
[[nodiscard]] std::string EncodeBase64(std::string_view bytes);

/// `bytes` in the URL-safe base64 alphabet without padding, as session tokens carry their parts.
[[nodiscard]] std::string EncodeBase64Url(std::string_view bytes);

/// The bytes of URL-safe, unpadded base64 `text`; none when a character lies outside that alphabet.
[[nodiscard]] std::optional<std::string> DecodeBase64Url(std::string_view text);

} // namespace online
