#pragma once

#include <cstdint>
#include <span>

namespace kit {

/// CRC-64 with the Jones polynomial 0xAD93D23594C935A9, reflected, initial value 0 and no final XOR; the check
/// value of "123456789" is 0xE9C6D914C4B8D9CA. Runs in the fastest form that the processor offers (see
/// `Crc64Form`); every form gives the same value for every input.
[[nodiscard]] std::uint64_t Crc64(std::span<const std::uint8_t> data, std::uint64_t crc = 0);

/// The same value, one byte a step with a single table: the reference that `Crc64` is tested against.
[[nodiscard]] std::uint64_t Crc64Bytewise(std::span<const std::uint8_t> data, std::uint64_t crc = 0);

/// The ways of computing `Crc64`.
enum class Crc64Form : std::uint8_t {
    /// Sixteen bytes a step through sixteen tables; runs everywhere.
    Tables = 0,
    /// Eight 16-byte lanes folded at a time by carry-less multiplication: PCLMULQDQ on x86-64, PMULL on ARM64.
    CarrylessMultiply = 1,
};

/// Whether this processor can run `form`.
[[nodiscard]] bool Crc64Runs(Crc64Form form);
/// The form that `Crc64` uses here: the carry-less one when the processor runs it.
[[nodiscard]] Crc64Form Crc64Chosen();
/// `Crc64` in the given form, so that the forms can be held against each other; throws std::invalid_argument
/// for a form that this processor cannot run.
[[nodiscard]] std::uint64_t Crc64In(Crc64Form form, std::span<const std::uint8_t> data, std::uint64_t crc = 0);

} // namespace kit
