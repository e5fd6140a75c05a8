#pragma once

#include "platform/kit/fp_vector2.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kit {

/// A byte-aligned little-endian stream that grows when writing, for containers and wire formats.
///
/// Like `BitStream`, one `Serialize` call writes or reads as the stream is set. Reading past the end throws
/// std::out_of_range, and nothing is allocated for a length that the remaining bytes could not hold.
class ByteStream {
public:
    static ByteStream ForWriting() { return ByteStream({}, true); }
    /// A stream that reads a copy of `data`.
    static ByteStream ForReading(std::span<const std::uint8_t> data) {
        return ByteStream({data.begin(), data.end()}, false);
    }

    [[nodiscard]] bool Writing() const { return writing_; }
    [[nodiscard]] bool Reading() const { return !writing_; }
    [[nodiscard]] std::size_t Position() const { return position_; }
    [[nodiscard]] std::size_t Remaining() const { return input_.size() - position_; }
    [[nodiscard]] bool AtEnd() const { return Reading() && position_ == input_.size(); }
    /// The bytes written so far.
    [[nodiscard]] const std::vector<std::uint8_t>& Bytes() const { return output_; }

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
    /// A 32-bit length, then the bytes; at most `maxBytes` when reading.
    void Serialize(std::string& text, std::size_t maxBytes = 1u << 20);
    /// A 32-bit length, then the bytes; at most `maxBytes` when reading.
    void Serialize(std::vector<std::uint8_t>& bytes, std::size_t maxBytes = 1u << 30);
    /// Exactly `data.size()` raw bytes, without a length.
    void SerializeRaw(std::span<std::uint8_t> data);

private:
    ByteStream(std::vector<std::uint8_t> input, bool writing) : input_(std::move(input)), writing_(writing) {}
    void Put(const void* data, std::size_t size);
    void Take(void* data, std::size_t size);
    template <class T>
    void Integer(T& value);

    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> output_;
    std::size_t position_ = 0;
    bool writing_;
};

} // namespace kit
