#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

/// Decodes the UTF-8 sequence at `position` of `text` and moves `position` past it; none (with `position`
/// past the first byte) for a byte that starts no valid sequence: a stray continuation byte, a truncated or
/// overlong sequence, a surrogate or a value above U+10FFFF.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& position);

/// Decodes the whole of `text` into code points. A malformed sequence becomes one U+FFFD together with the
/// continuation bytes that follow its lead, so that text from players can never stop a layout.
std::u32string DecodeUtf8(std::string_view text);

/// `text` with every byte that starts no valid sequence replaced by U+FFFD, so that JSON readers, which insist
/// on valid UTF-8, can read whatever the game passed in.
std::string RepairUtf8(std::string_view text);

} // namespace kit
