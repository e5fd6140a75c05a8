/*
 * Draws repeatable random numbers with integer arithmetic alone; the ranged draws scale one
 * NextUInt word to their span.
 */
#include "platform/kit/rng_session.h"

namespace kit {

std::uint32_t RngSession::NextUInt() {
    State = State * 0x2C9277B5u + 0xAC564B05u;
    std::uint32_t x = State;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

std::int32_t RngSession::Next(std::int32_t min, std::int32_t max) {
    // Drawn before the range check, so that an empty range still advances the state by one step.
    const std::uint64_t draw = NextUInt();
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // For 10 to 20, a draw of 0x80000000 gives (2^31 * 10) >> 32 = 5, so 15.
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>((draw * span) >> 32));
}

FP RngSession::NextFP() {
    return FP::FromRaw(static_cast<std::int64_t>(NextUInt() >> 16));
}

FP RngSession::Next(FP min, FP max) {
    const std::uint64_t draw = NextUInt();
    if (max <= min) return min;
    // The span is scaled by a 32-bit fraction below one, so the result never reaches max.
    const auto span =
        static_cast<UInt128>(static_cast<std::uint64_t>(max.RawValue) - static_cast<std::uint64_t>(min.RawValue));
    const auto offset = static_cast<std::uint64_t>((span * draw) >> 32);
    // Unsigned addition wraps, so spans beyond the signed 64-bit range still land correctly.
    return FP::FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(min.RawValue) + offset));
}

} // namespace kit
