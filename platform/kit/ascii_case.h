#pragma once

#include <string>
#include <string_view>

namespace kit {

/// `text` with the ASCII letters A to Z made lower case and every other byte, UTF-8 included, left as it is: the
/// case-blind form of user names, flags and search texts, the same on every machine whatever its locale.
std::string AsciiLowercase(std::string_view text);

} // namespace kit
