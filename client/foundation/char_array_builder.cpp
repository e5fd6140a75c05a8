/*
 * Builds UTF-16 text in a buffer that doubles when full; length_ marks how much of it is in use.
 */
#include "client/foundation/char_array_builder.h"

#include <stdexcept>
#include <utility>

namespace client {

CharArrayBuilder::CharArrayBuilder(int capacity) {
    if (capacity < 1 || capacity > (1 << 30)) throw std::out_of_range("CharArrayBuilder capacity out of range");
    // The upper limit of 2^30 is itself a power of two, so the rounded size still fits an int.
    buffer_.resize(static_cast<std::size_t>(NextPowerOf2(capacity)));
}

void CharArrayBuilder::Push(char16_t character) {
    if (static_cast<std::size_t>(length_) == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    buffer_[static_cast<std::size_t>(length_++)] = character;
}

void CharArrayBuilder::AppendString(std::u16string_view text) {
    for (char16_t character : text) Push(character);
}

void CharArrayBuilder::AppendInt(std::int32_t number) {
    const int start = length_;
    // Digits come out lowest first: 407 is pushed as 7, 0, 4 and then reversed in place from
    // `start`. Testing at the end lets 0 produce one digit.
    do {
        Push(static_cast<char16_t>(u'0' + number % 10));
        number /= 10;
    } while (number != 0);
    Reverse(buffer_, start, length_ - 1);
}

void CharArrayBuilder::Reverse(std::vector<char16_t>& buffer, int start, int end) {
    for (; start < end; ++start, --end)
        std::swap(buffer[static_cast<std::size_t>(start)], buffer[static_cast<std::size_t>(end)]);
}

int CharArrayBuilder::NextPowerOf2(int x) {
    if (x < 1) return 0;
    // Subtracting 1 first keeps exact powers: 8 stays 8. For 5, 4 (100) fills to 7 (111), and
    // adding 1 gives 8.
    unsigned value = static_cast<unsigned>(x) - 1;
    value |= value >> 1;
    value |= value >> 2;
    value |= value >> 4;
    value |= value >> 8;
    value |= value >> 16;
    return static_cast<int>(value + 1);
}

} // namespace client
