#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace client {

/// The first `maxCharacters` characters of the UTF-8 text `text` (all of it when shorter). Characters are code
/// points, so a cut never splits one; a malformed byte counts as one character.
std::string Utf8Prefix(std::string_view text, std::size_t maxCharacters);

} // namespace client
