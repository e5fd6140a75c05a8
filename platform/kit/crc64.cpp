#include "platform/kit/crc64.h"

#include <array>
#include <cstring>

namespace kit {
namespace {

constexpr std::uint64_t ReflectedPolynomial = 0x95AC9329AC4BC9B5ull; // 0xAD93D23594C935A9 bit-reversed.
constexpr int Slices = 16;

constexpr std::array<std::array<std::uint64_t, 256>, Slices> MakeTables() {
    std::array<std::array<std::uint64_t, 256>, Slices> tables{};
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
        std::uint64_t crc = byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ ReflectedPolynomial : crc >> 1;
        tables[0][byte] = crc;
    }
    for (int slice = 1; slice < Slices; ++slice)
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint64_t previous = tables[slice - 1][byte];
            tables[slice][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    return tables;
}

constexpr auto Tables = MakeTables();

} // namespace

std::uint64_t Crc64Bytewise(std::span<const std::uint8_t> data, std::uint64_t crc) {
    for (std::uint8_t byte : data) crc = Tables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint64_t Crc64(std::span<const std::uint8_t> data, std::uint64_t crc) {
    const std::uint8_t* p = data.data();
    std::size_t size = data.size();
    const auto load = [](const std::uint8_t* bytes) {
        std::uint64_t word = 0;
        for (int i = 0; i < 8; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
        return word;
    };
    const auto fold = [](std::uint64_t word, int first) {
        std::uint64_t result = 0;
        for (int i = 0; i < 8; ++i) result ^= Tables[first - i][(word >> (8 * i)) & 0xFF];
        return result;
    };
    while (size >= 16) {
        crc = fold(load(p) ^ crc, 15) ^ fold(load(p + 8), 7);
        p += 16;
        size -= 16;
    }
    return Crc64Bytewise({p, size}, crc);
}

} // namespace kit
