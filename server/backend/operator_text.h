#pragma once

#include <string>
#include <string_view>

namespace server {

/// `text` made safe to print on an operator's terminal or log: control characters (C0, DEL and C1), bytes that are
/// not UTF-8 and the backslash itself are written as `\xNN` (the backslash as `\\`), so that a player's text can
/// neither start a line of its own nor send the terminal an escape sequence. Printable UTF-8 stays as it is.
std::string OperatorText(std::string_view text);

} // namespace server
