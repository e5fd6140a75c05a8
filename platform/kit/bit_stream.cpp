/*
 * Packs values into a byte buffer without padding, lowest bit first, and unpacks them with the
 * same calls. A stream either writes or reads, and the Serialize overloads follow that mode: they
 * append the value they are given or overwrite it. One sequence of calls thus defines the format
 * for both directions, and a reader must repeat the writer's order and widths exactly, since no
 * types or names are stored. The overloads end in WriteBits and ReadBits, which advance one shared
 * position.
 */
#include "platform/kit/bit_stream.h"

#include <cstring>
#include <stdexcept>

namespace kit {

// The capacity is fixed: writing does not grow the buffer, and a write past its end throws.
BitStream BitStream::ForWriting(std::size_t capacityBytes) {
    return BitStream(std::vector<std::uint8_t>(capacityBytes, 0), true);
}

BitStream BitStream::ForReading(std::span<const std::uint8_t> data) {
    return BitStream(std::vector<std::uint8_t>(data.begin(), data.end()), false);
}

std::vector<std::uint8_t> BitStream::ToArray() const {
    // Rounds up to whole bytes: 11 bits written give (11 + 7) / 8 = 2 bytes, the unused high bits
    // included.
    return {buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>((position_ + 7) / 8)};
}

void BitStream::Require(std::size_t bits) const {
    // Called before any bit moves, so a value that does not fit leaves buffer and position
    // untouched.
    if (bits > RemainingBits()) throw std::out_of_range("bit stream: index out of range");
}

void BitStream::WriteBits(std::uint64_t value, int bits) {
    Require(static_cast<std::size_t>(bits));
    for (int written = 0; written < bits;) {
        const std::size_t byte = position_ / 8;
        const int offset = static_cast<int>(position_ % 8);
        // Takes as many bits as the current byte still has room for. Writing 22 (binary 10110) in
        // 5 bits at position 6 puts the low 2 bits (10) at the top of byte 0, then the other 3
        // (101) at the bottom of byte 1.
        const int chunk = std::min(8 - offset, bits - written);
        const auto mask = static_cast<std::uint8_t>(((1u << chunk) - 1u) << offset);
        const auto part = static_cast<std::uint8_t>(((value >> written) << offset) & mask);
        // Clears just the target bits first, so neighbours written earlier survive and old content
        // does not mix in.
        buffer_[byte] = static_cast<std::uint8_t>((buffer_[byte] & ~mask) | part);
        written += chunk;
        position_ += static_cast<std::size_t>(chunk);
    }
}

std::uint64_t BitStream::ReadBits(int bits) {
    Require(static_cast<std::size_t>(bits));
    std::uint64_t value = 0;
    for (int read = 0; read < bits;) {
        const std::size_t byte = position_ / 8;
        const int offset = static_cast<int>(position_ % 8);
        const int chunk = std::min(8 - offset, bits - read);
        // Undoes the split made by WriteBits: in the example there, byte 0 gives 2 and byte 1
        // gives 5, and 2 + (5 << 2) is 22. The part is 64 bits wide because it may be shifted by
        // more than 31.
        const std::uint64_t part = (buffer_[byte] >> offset) & ((1u << chunk) - 1u);
        value |= part << read;
        read += chunk;
        position_ += static_cast<std::size_t>(chunk);
    }
    return value;
}

namespace {
template <class T>
void SerializeInteger(BitStream& stream, T& value) {
    // The width follows from the type, so changing a field's type changes the format. Signed
    // values travel as their unsigned pattern: an int16 of -2 is sent as 65534 and read back as
    // -2.
    constexpr int bits = static_cast<int>(sizeof(T) * 8);
    using Unsigned = std::make_unsigned_t<T>;
    if (stream.Writing()) {
        stream.WriteBits(static_cast<Unsigned>(value), bits);
    } else {
        value = static_cast<T>(static_cast<Unsigned>(stream.ReadBits(bits)));
    }
}
} // namespace

void BitStream::Serialize(bool& value) {
    if (writing_) {
        // State records overlay members in unions, and every member is written in turn, so the byte under a bool
        // may hold any value: it is read as a byte, and anything but zero is true.
        std::uint8_t byte = 0;
        std::memcpy(&byte, &value, 1);
        WriteBits(byte != 0 ? 1 : 0, 1);
    } else {
        value = ReadBits(1) != 0;
    }
}
void BitStream::Serialize(std::uint8_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::int16_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::uint16_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::int32_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::uint32_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::int64_t& value) {
    SerializeInteger(*this, value);
}
void BitStream::Serialize(std::uint64_t& value) {
    SerializeInteger(*this, value);
}

void BitStream::Serialize(FP& value) {
    // The raw integer travels whole, so a fixed-point number comes back exactly, without rounding.
    std::int64_t raw = value.RawValue;
    Serialize(raw);
    value.RawValue = raw;
}

void BitStream::Serialize(FPVector2& value) {
    Serialize(value.X);
    Serialize(value.Y);
}

void BitStream::Serialize(NullableFP& value) {
    bool hasValue = value.HasValue();
    // The number comes before its flag and is sent even when the flag is false, so the size does
    // not depend on the content. When writing, the flag in the caller's value is also set to plain
    // 0 or 1.
    Serialize(value._value);
    Serialize(hasValue);
    value._hasValue = hasValue ? 1 : 0;
}

void BitStream::Serialize(std::optional<std::string>& text) {
    // The leading bit tells a missing text from an empty one: missing takes 1 bit, empty 17, and
    // "ab" 1 + 16 + 16 = 33.
    bool present = text.has_value();
    Serialize(present);
    if (!present) {
        text.reset();
        return;
    }
    if (writing_) {
        if (text->size() > 0xFFFF) throw std::length_error("bit stream: text longer than 65535 bytes");
        WriteBits(text->size(), 16);
        for (char c : *text) WriteBits(static_cast<std::uint8_t>(c), 8);
    } else {
        const auto size = static_cast<std::size_t>(ReadBits(16));
        // Checks the announced length against the data left before making the string, so a length
        // beyond the end throws without allocating and leaves the caller's text unchanged.
        Require(size * 8);
        std::string result(size, '\0');
        for (char& c : result) c = static_cast<char>(ReadBits(8));
        text = std::move(result);
    }
}

// Uses the same layout as text: a presence bit, a 16-bit length, then the bytes.
void BitStream::SerializeBytes(std::optional<std::vector<std::uint8_t>>& bytes) {
    bool present = bytes.has_value();
    Serialize(present);
    if (!present) {
        bytes.reset();
        return;
    }
    if (writing_) {
        if (bytes->size() > 0xFFFF) throw std::length_error("bit stream: byte array longer than 65535 bytes");
        WriteBits(bytes->size(), 16);
        for (std::uint8_t b : *bytes) WriteBits(b, 8);
    } else {
        const auto size = static_cast<std::size_t>(ReadBits(16));
        Require(size * 8);
        std::vector<std::uint8_t> result(size);
        for (std::uint8_t& b : result) b = static_cast<std::uint8_t>(ReadBits(8));
        bytes = std::move(result);
    }
}

// Lets a reader reject an impossible count before it sizes anything by it. With 100 bits left and
// at least 8 per element, 100 / 8 = 12 elements can follow, so 13 throws. A minimum of 0 skips
// that upper limit.
void BitStream::SerializeCount(std::int32_t& count, std::size_t minBitsPerElement) {
    Serialize(count);
    if (writing_) return;
    // Must precede the cast below, which would turn a negative count into a huge one.
    if (count < 0) throw std::out_of_range("bit stream: negative count");
    if (minBitsPerElement > 0 && static_cast<std::size_t>(count) > RemainingBits() / minBitsPerElement)
        throw std::out_of_range("bit stream: count beyond the end of the data");
}

} // namespace kit
