#include "platform/kit/crc64.h"

#include <array>
#include <cstring>
#include <stdexcept>

#if defined(__x86_64__)
#include <immintrin.h>
#define SKIRLANE_CRC64_CARRYLESS 1
#define SKIRLANE_CRC64_TARGET __attribute__((target("pclmul,sse2")))
#elif defined(__aarch64__) && defined(__linux__)
#include <arm_neon.h>
#include <asm/hwcap.h>
#include <sys/auxv.h>
#define SKIRLANE_CRC64_CARRYLESS 1
#define SKIRLANE_CRC64_TARGET __attribute__((target("+crypto")))
#endif

namespace kit {
namespace {

constexpr std::uint64_t Polynomial = 0xAD93D23594C935A9ull;
constexpr std::uint64_t ReflectedPolynomial = 0x95AC9329AC4BC9B5ull; // Polynomial bit-reversed.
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

std::uint64_t TablesCrc(const std::uint8_t* p, std::size_t size, std::uint64_t crc) {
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
    for (; size > 0; --size, ++p) crc = Tables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return crc;
}

#if defined(SKIRLANE_CRC64_CARRYLESS)

// Folding. A 16-byte block, read little-endian, is the polynomial of its 128 message bits with the first bit
// highest; the low word holds the upper 64 coefficients. Moving a block D bits further along the message
// multiplies it by x^D, and modulo the polynomial that is
//     low * (x^(D+64) mod P) + high * (x^D mod P),
// two 64 x 64 carry-less products whose sum fits in 128 bits. The product of two bit-reversed words comes out
// one place short of a bit-reversed 128-bit result, so each constant carries one power of x less. Whatever is
// left in the last block is then the message's remainder and goes through the tables.

/// x^n mod P, coefficient d in bit d.
constexpr std::uint64_t PowerOfX(int n) {
    std::uint64_t r = 1;
    for (int i = 0; i < n; ++i) r = (r & (1ull << 63)) ? (r << 1) ^ Polynomial : r << 1;
    return r;
}

constexpr std::uint64_t Reversed(std::uint64_t v) {
    std::uint64_t r = 0;
    for (int i = 0; i < 64; ++i) r |= ((v >> i) & 1) << (63 - i);
    return r;
}

/// The pair of constants that moves a block `bits` further: the one for its low word, then its high word's.
struct FoldConstants {
    std::uint64_t low;
    std::uint64_t high;
};

constexpr FoldConstants FoldBy(int bits) {
    return {Reversed(PowerOfX(bits + 63)), Reversed(PowerOfX(bits - 1))};
}

constexpr int Lanes = 8;
constexpr std::size_t LaneBytes = 16;
constexpr std::size_t StrideBytes = Lanes * LaneBytes;
constexpr FoldConstants FoldOneBlock = FoldBy(128);
constexpr FoldConstants FoldStride = FoldBy(128 * Lanes);
/// Below this the tables are as fast, and the lanes need two strides to pay off.
constexpr std::size_t CarrylessFrom = 2 * StrideBytes;

#if defined(__x86_64__)

SKIRLANE_CRC64_TARGET inline __m128i Fold(__m128i block, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00), _mm_clmulepi64_si128(block, constants, 0x11));
}

SKIRLANE_CRC64_TARGET inline __m128i Load(const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

SKIRLANE_CRC64_TARGET std::uint64_t CarrylessCrc(const std::uint8_t* p, std::size_t size, std::uint64_t crc) {
    if (size < CarrylessFrom) return TablesCrc(p, size, crc);
    const __m128i stride =
        _mm_set_epi64x(static_cast<long long>(FoldStride.high), static_cast<long long>(FoldStride.low));
    const __m128i one =
        _mm_set_epi64x(static_cast<long long>(FoldOneBlock.high), static_cast<long long>(FoldOneBlock.low));
    __m128i lane[Lanes];
    for (int i = 0; i < Lanes; ++i) lane[i] = Load(p + LaneBytes * i);
    lane[0] = _mm_xor_si128(lane[0], _mm_set_epi64x(0, static_cast<long long>(crc)));
    p += StrideBytes;
    size -= StrideBytes;
    for (; size >= StrideBytes; p += StrideBytes, size -= StrideBytes)
        for (int i = 0; i < Lanes; ++i) lane[i] = _mm_xor_si128(Fold(lane[i], stride), Load(p + LaneBytes * i));
    __m128i block = lane[0];
    for (int i = 1; i < Lanes; ++i) block = _mm_xor_si128(Fold(block, one), lane[i]);
    for (; size >= LaneBytes; p += LaneBytes, size -= LaneBytes) block = _mm_xor_si128(Fold(block, one), Load(p));
    std::uint8_t rest[LaneBytes];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rest), block);
    return TablesCrc(p, size, TablesCrc(rest, LaneBytes, 0));
}

bool CarrylessRuns() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul");
}

#else // ARM64

SKIRLANE_CRC64_TARGET inline uint64x2_t Fold(uint64x2_t block, uint64x2_t constants) {
    const poly128_t low =
        vmull_p64(static_cast<poly64_t>(vgetq_lane_u64(block, 0)), static_cast<poly64_t>(vgetq_lane_u64(constants, 0)));
    const poly128_t high = vmull_high_p64(vreinterpretq_p64_u64(block), vreinterpretq_p64_u64(constants));
    return veorq_u64(vreinterpretq_u64_p128(low), vreinterpretq_u64_p128(high));
}

SKIRLANE_CRC64_TARGET inline uint64x2_t Load(const std::uint8_t* p) {
    return vreinterpretq_u64_u8(vld1q_u8(p));
}

SKIRLANE_CRC64_TARGET std::uint64_t CarrylessCrc(const std::uint8_t* p, std::size_t size, std::uint64_t crc) {
    if (size < CarrylessFrom) return TablesCrc(p, size, crc);
    const uint64x2_t stride = vcombine_u64(vcreate_u64(FoldStride.low), vcreate_u64(FoldStride.high));
    const uint64x2_t one = vcombine_u64(vcreate_u64(FoldOneBlock.low), vcreate_u64(FoldOneBlock.high));
    uint64x2_t lane[Lanes];
    for (int i = 0; i < Lanes; ++i) lane[i] = Load(p + LaneBytes * i);
    lane[0] = veorq_u64(lane[0], vcombine_u64(vcreate_u64(crc), vcreate_u64(0)));
    p += StrideBytes;
    size -= StrideBytes;
    for (; size >= StrideBytes; p += StrideBytes, size -= StrideBytes)
        for (int i = 0; i < Lanes; ++i) lane[i] = veorq_u64(Fold(lane[i], stride), Load(p + LaneBytes * i));
    uint64x2_t block = lane[0];
    for (int i = 1; i < Lanes; ++i) block = veorq_u64(Fold(block, one), lane[i]);
    for (; size >= LaneBytes; p += LaneBytes, size -= LaneBytes) block = veorq_u64(Fold(block, one), Load(p));
    std::uint8_t rest[LaneBytes];
    vst1q_u8(rest, vreinterpretq_u8_u64(block));
    return TablesCrc(p, size, TablesCrc(rest, LaneBytes, 0));
}

bool CarrylessRuns() {
    return (getauxval(AT_HWCAP) & HWCAP_PMULL) != 0;
}

#endif

#else

std::uint64_t CarrylessCrc(const std::uint8_t* p, std::size_t size, std::uint64_t crc) {
    return TablesCrc(p, size, crc);
}

bool CarrylessRuns() {
    return false;
}

#endif

using CrcFunction = std::uint64_t (*)(const std::uint8_t*, std::size_t, std::uint64_t);

CrcFunction Chosen() {
    static const CrcFunction chosen = CarrylessRuns() ? &CarrylessCrc : &TablesCrc;
    return chosen;
}

} // namespace

std::uint64_t Crc64Bytewise(std::span<const std::uint8_t> data, std::uint64_t crc) {
    for (std::uint8_t byte : data) crc = Tables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc;
}

std::uint64_t Crc64(std::span<const std::uint8_t> data, std::uint64_t crc) {
    return Chosen()(data.data(), data.size(), crc);
}

bool Crc64Runs(Crc64Form form) {
    return form == Crc64Form::Tables || (form == Crc64Form::CarrylessMultiply && CarrylessRuns());
}

Crc64Form Crc64Chosen() {
    return Chosen() == &TablesCrc ? Crc64Form::Tables : Crc64Form::CarrylessMultiply;
}

std::uint64_t Crc64In(Crc64Form form, std::span<const std::uint8_t> data, std::uint64_t crc) {
    if (!Crc64Runs(form)) throw std::invalid_argument("Crc64: this processor cannot run the form asked for");
    return form == Crc64Form::Tables ? TablesCrc(data.data(), data.size(), crc)
                                     : CarrylessCrc(data.data(), data.size(), crc);
}

} // namespace kit
