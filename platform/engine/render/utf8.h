#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Decodes UTF-8 into code points. Malformed bytes, overlong forms, surrogates and values past U+10FFFF each
/// become U+FFFD, so text from players can never stop a layout.
std::u32string DecodeUtf8(std::string_view text);

} // namespace engine
