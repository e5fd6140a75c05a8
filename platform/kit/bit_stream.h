#pragma once

#include "platform/kit/fp_vector2.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit {

/// A stream of bits over a buffer of fixed capacity, for reading or for writing.
///
/// Bits are packed from the least significant bit of each byte; a value of n bits goes least significant bit
/// first. The same `Serialize` call writes a value when writing and reads into it when reading, so one function
/// describes a record's form in both directions. Going past the end of the buffer throws std::out_of_range, and
/// nothing is allocated for a count that the remaining bits could not hold.
class BitStream {
public:
    /// A stream that writes into a new zeroed buffer of `capacityBytes`.
    static BitStream ForWriting(std::size_t capacityBytes);
    /// A stream that reads a copy of `data`.
    static BitStream ForReading(std::span<const std::uint8_t> data);

    [[nodiscard]] bool Writing() const { return writing_; }
    [[nodiscard]] bool Reading() const { return !writing_; }
    [[nodiscard]] std::size_t BitPosition() const { return position_; }
    [[nodiscard]] std::size_t RemainingBits() const { return buffer_.size() * 8 - position_; }
    /// The bytes written so far, the last one padded with zero bits.
    [[nodiscard]] std::vector<std::uint8_t> ToArray() const;

    void WriteBits(std::uint64_t value, int bits);
    std::uint64_t ReadBits(int bits);

    void Serialize(bool& value);
    void Serialize(std::uint8_t& value);
    void Serialize(std::int16_t& value);
    void Serialize(std::uint16_t& value);
    void Serialize(std::int32_t& value);
    void Serialize(std::uint32_t& value);
    void Serialize(std::int64_t& value);
    void Serialize(std::uint64_t& value);
    void Serialize(FP& value);
    void Serialize(FPVector2& value);
    /// Value then a one-bit flag.
    void Serialize(NullableFP& value);
    /// A presence bit, then for a present text its UTF-8 byte count in 16 bits and the bytes. Null differs from
    /// empty. A text longer than 65,535 bytes throws std::length_error.
    void Serialize(std::optional<std::string>& text);
    /// A presence bit, then for a present array its length in 16 bits and the bytes.
    void SerializeBytes(std::optional<std::vector<std::uint8_t>>& bytes);
    /// A 32-bit element count, checked on reading: negative counts and counts of more elements than the
    /// remaining bits could hold at `minBitsPerElement` each throw std::out_of_range.
    void SerializeCount(std::int32_t& count, std::size_t minBitsPerElement);

private:
    BitStream(std::vector<std::uint8_t> buffer, bool writing) : buffer_(std::move(buffer)), writing_(writing) {}
    void Require(std::size_t bits) const;

    std::vector<std::uint8_t> buffer_;
    std::size_t position_ = 0;
    bool writing_;
};

} // namespace kit
