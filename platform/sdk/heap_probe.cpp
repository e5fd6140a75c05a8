/*
 * Reads the resident size of the running process from the kernel's statm text. `ResidentBytes`
 * fetches the text and the page size; `ParseStatmResidentBytes` then calls `ReadField` twice, each
 * call eating one number from the front of the view. A missing file, a malformed number or an
 * overflow gives none.
 */
#include "platform/sdk/heap_probe.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace sdk {
namespace {

std::optional<std::uint64_t> ReadField(std::string_view& text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

} // namespace

std::optional<std::uint64_t> ParseStatmResidentBytes(std::string_view statm, std::uint64_t pageBytes) {
    if (!ReadField(statm)) return std::nullopt;
    const auto pages = ReadField(statm);
    // The number must end at a space, a line feed or the end of the text, so "120x" is refused.
    if (!pages || (!statm.empty() && statm.front() != ' ' && statm.front() != '\n')) return std::nullopt;
    std::uint64_t bytes = 0;
    // "500 120 30" with 4096-byte pages gives 120 * 4096 = 491520.
    if (__builtin_mul_overflow(*pages, pageBytes, &bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::uint64_t> ProcessHeapProbe::ResidentBytes() const {
    std::ifstream file("/proc/self/statm");
    if (!file) return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pageBytes <= 0) return std::nullopt;
    return ParseStatmResidentBytes(text, static_cast<std::uint64_t>(pageBytes));
}

} // namespace sdk
