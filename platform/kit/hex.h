#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace kit {

/// `bytes` as lower-case hexadecimal, two digits a byte: how ids, tokens and digests are written as text.
[[nodiscard]] std::string ToHex(std::span<const std::byte> bytes);

} // namespace kit
