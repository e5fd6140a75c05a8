/*
 * Steps three independent 64-bit words and XORs them into one result, from which the fixed-point,
 * chance and range draws are derived. Equal seeds followed by the same order of calls give the
 * same values, so an added or skipped draw shifts all later ones.
 */
#include "sim/state/rand.h"

namespace sim {
namespace {

// Zero maps to zero here and in the two steps below, so a state that was never seeded yields only
// zeros.
std::uint64_t StepX(std::uint64_t x) {
    return Rand::Rotl(x, 52) - Rand::Rotl(x, 9);
}
std::uint64_t StepY(std::uint64_t y) {
    return Rand::Rotl(y, 24) - Rand::Rotl(y, 45);
}
std::uint64_t StepZ(std::uint64_t z) {
    return z - Rand::Rotl(z, 38);
}
std::uint32_t HashWord(std::uint64_t w) {
    return static_cast<std::uint32_t>(w) ^ static_cast<std::uint32_t>(w >> 32);
}

} // namespace

// The top 10 bits, the middle 11 and the low 11 set the rounds: seed 2049 gives 20, 21 and 21.
void Rand::Seed2RersRs(std::uint32_t seed) {
    xx = 0x22727F;
    for (std::uint32_t i = 0; i < 20 + (seed >> 22); ++i) xx = StepX(xx);
    yy = 0xC8903;
    for (std::uint32_t i = 0; i < 20 + ((seed >> 11) & 0x7FF); ++i) yy = StepY(yy);
    zz = 0x30D287C0;
    for (std::uint32_t i = 0; i < 20 + (seed & 0x7FF); ++i) zz = StepZ(zz);
}

std::uint64_t Rand::Rand2RersRs() {
    xx = StepX(xx);
    yy = StepY(yy);
    zz = StepZ(zz);
    return xx ^ yy ^ zz;
}

kit::FP Rand::FP01() {
    // Keeps the top 16 bits as the raw fraction, 0 to 65535, so 1 is never reached.
    return kit::FP::FromRaw(static_cast<std::int64_t>(Rand2RersRs() >> 48));
}

bool Rand::EventHappens(kit::FP probability) {
    return FP01() < probability;
}

std::int32_t Rand::BiasedBetween(std::int32_t min, std::int32_t max) {
    const std::int64_t r = FP01().RawValue;
    std::int64_t t = r * (static_cast<std::int64_t>(max) - min);
    t += static_cast<std::int64_t>(min) * kit::FP::OneRaw;
    // The shift rounds down, also below zero. For min 2, max 5 and a raw draw of 32768, t is 98304
    // + 131072 = 229376, which gives 3.
    return static_cast<std::int32_t>(t >> kit::FP::FractionBits);
}

kit::FP Rand::LowFidelityBetween(kit::FP min, kit::FP max) {
    return FP01() * (max - min) + min;
}

std::int32_t Rand::GetHashCode() const {
    std::uint32_t h = 907;
    h = h * 31 + HashWord(xx);
    h = h * 31 + HashWord(yy);
    h = h * 31 + HashWord(zz);
    return static_cast<std::int32_t>(h);
}

void Rand::Serialize(Rand* rand, kit::BitStream& stream) {
    // The words may lie at four-byte boundaries inside the globals: go through aligned copies.
    std::uint64_t words[3] = {rand->xx, rand->yy, rand->zz};
    for (auto& word : words) stream.Serialize(word);
    rand->xx = words[0];
    rand->yy = words[1];
    rand->zz = words[2];
}

} // namespace sim
