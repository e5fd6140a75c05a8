/*
 * Changes a copy byte by byte; the bytes of multi-byte UTF-8 characters lie outside A to Z and
 * pass through.
 */
#include "platform/kit/ascii_case.h"

namespace kit {

std::string AsciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

} // namespace kit
