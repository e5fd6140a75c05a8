/*
 * Writes or reads fields through the same calls, as the mode fixed at construction says. Writing
 * appends to `output_` and leaves `position_` alone; reading copies out of `input_` and advances
 * `position_`. No type tags are stored, so a reader must make the same calls in the same order as
 * the writer.
 */
#include "platform/kit/byte_stream.h"

#include <cstring>
#include <stdexcept>

namespace kit {

void ByteStream::Put(const void* data, std::size_t size) {
    // An empty container's `data()` may be null, which memcpy must not be given even for zero
    // bytes.
    if (size == 0) return;
    // For the few bytes of most writes, growing and copying takes far fewer instructions than a range insert.
    const std::size_t at = output_.size();
    output_.resize(at + size);
    std::memcpy(output_.data() + at, data, size);
}

void ByteStream::Take(void* data, std::size_t size) {
    // Comparing with `Remaining()` avoids a sum that could wrap; a failed take leaves `position_`
    // and the target unchanged.
    if (size > Remaining()) throw std::out_of_range("byte stream: index out of range");
    if (size == 0) return;
    std::memcpy(data, input_.data() + position_, size);
    position_ += size;
}

template <class T>
void ByteStream::Integer(T& value) {
    using Unsigned = std::make_unsigned_t<T>;
    std::uint8_t bytes[sizeof(T)];
    if (writing_) {
        // Shifting the unsigned value makes the bytes independent of the host's order: an int16 of
        // -2 becomes 0xFFFE, is stored as FE FF and reads back as -2.
        auto bits = static_cast<Unsigned>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        Put(bytes, sizeof(T));
    } else {
        Take(bytes, sizeof(T));
        Unsigned bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bits = static_cast<Unsigned>(bits | (Unsigned{bytes[i]} << (8 * i)));
        value = static_cast<T>(bits);
    }
}

void ByteStream::Serialize(bool& value) {
    std::uint8_t byte = value ? 1 : 0;
    Integer(byte);
    // When reading, every nonzero byte counts as true.
    value = byte != 0;
}
void ByteStream::Serialize(std::uint8_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::int16_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::uint16_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::int32_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::uint32_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::int64_t& value) {
    Integer(value);
}
void ByteStream::Serialize(std::uint64_t& value) {
    Integer(value);
}
void ByteStream::Serialize(FP& value) {
    Integer(value.RawValue);
}
void ByteStream::Serialize(FPVector2& value) {
    Serialize(value.X);
    Serialize(value.Y);
}

void ByteStream::Serialize(std::string& text, std::size_t maxBytes) {
    std::uint32_t size = static_cast<std::uint32_t>(text.size());
    // Throws before the length, already cut to 32 bits above, can reach the output.
    if (writing_ && text.size() > UINT32_MAX) throw std::length_error("byte stream: text too long");
    Integer(size);
    if (writing_) {
        Put(text.data(), text.size());
        return;
    }
    // Checked before the assignment, so a false length allocates nothing and leaves `text` as it
    // was, though its four length bytes are already consumed.
    if (size > maxBytes || size > Remaining()) throw std::out_of_range("byte stream: text length beyond the data");
    text.assign(reinterpret_cast<const char*>(input_.data() + position_), size);
    position_ += size;
}

void ByteStream::Serialize(std::vector<std::uint8_t>& bytes, std::size_t maxBytes) {
    std::uint32_t size = static_cast<std::uint32_t>(bytes.size());
    if (writing_ && bytes.size() > UINT32_MAX) throw std::length_error("byte stream: array too long");
    Integer(size);
    if (writing_) {
        Put(bytes.data(), bytes.size());
        return;
    }
    if (size > maxBytes || size > Remaining()) throw std::out_of_range("byte stream: array length beyond the data");
    bytes.assign(input_.begin() + static_cast<std::ptrdiff_t>(position_),
                 input_.begin() + static_cast<std::ptrdiff_t>(position_ + size));
    position_ += size;
}

void ByteStream::SerializeRaw(std::span<std::uint8_t> data) {
    // With no length stored, the reader must already know the size.
    if (writing_) {
        Put(data.data(), data.size());
    } else {
        Take(data.data(), data.size());
    }
}

} // namespace kit
