#pragma once

#include <cstdint>
#include <span>

namespace kit {

/// CRC-64 with the Jones polynomial 0xAD93D23594C935A9, reflected, initial value 0 and no final XOR; the check
/// value of "123456789" is 0xE9C6D914C4B8D9CA. Sixteen bytes a step, so a frame is checksummed at memory speed.
[[nodiscard]] std::uint64_t Crc64(std::span<const std::uint8_t> data, std::uint64_t crc = 0);

/// The same value, one byte a step with a single table: the reference that `Crc64` is tested against.
[[nodiscard]] std::uint64_t Crc64Bytewise(std::span<const std::uint8_t> data, std::uint64_t crc = 0);

} // namespace kit
