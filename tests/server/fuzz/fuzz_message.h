#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fuzzing {

/// A socket message from fuzz input: when the first byte's top bit is set, the rest is the whole text; else the
/// byte picks one of `kinds` and the rest is that member's value, so that most inputs get past the outer form.
template <std::size_t N>
std::string Message(const std::uint8_t* data, std::size_t size, const std::string_view (&kinds)[N]) {
    if (size == 0) return {};
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 0x80) return std::string(rest);
    return R"({"cid":"f",")" + std::string(kinds[data[0] % N]) + R"(":)" + std::string(rest) + "}";
}

} // namespace fuzzing
