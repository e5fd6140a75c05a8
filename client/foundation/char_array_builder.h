#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// Builds number texts in a reusable buffer of 16-bit characters: once the buffer has grown to the size
/// needed, clearing and appending allocate nothing. Readers take the first `Length()` characters.
class CharArrayBuilder {
public:
    CharArrayBuilder() : buffer_(32) {}
    /// A buffer of the smallest power of two not below `capacity` (1 to 2^30).
    explicit CharArrayBuilder(int capacity);

    void Clear() { length_ = 0; }
    void Push(char16_t character);
    void AppendString(std::u16string_view text);
    /// Appends the decimal digits of a non-negative number, without sign or separators.
    void AppendInt(std::int32_t number);

    const std::vector<char16_t>& Buffer() const { return buffer_; }
    int Length() const { return length_; }
    std::u16string_view Text() const { return {buffer_.data(), static_cast<std::size_t>(length_)}; }

    /// Reverses `buffer[start..end]`, both included, in place.
    static void Reverse(std::vector<char16_t>& buffer, int start, int end);
    /// The smallest power of two not below `x`; 0 for `x` below 1.
    static int NextPowerOf2(int x);

private:
    std::vector<char16_t> buffer_;
    int length_ = 0;
};

} // namespace client
