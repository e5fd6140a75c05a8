#include "platform/online/backoff.h"

#include <algorithm>
#include <cmath>

namespace online {

namespace {

std::uint64_t FreshSeed() {
    static thread_local std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

} // namespace

Backoff::Backoff(Limits limits) : Backoff(limits, FreshSeed()) {}

Backoff::Backoff(Limits limits, std::uint64_t seed)
    : limits_(limits), random_(static_cast<std::minstd_rand::result_type>(seed % 0x7fffffffULL) + 1) {
    limits_.first = std::max(limits_.first, 0.0);
    limits_.longest = std::max(limits_.longest, limits_.first);
}

double Backoff::Failed(double atLeast) {
    // Doubling stops growing once past the longest wait; the count itself goes on, for those who read it.
    const int doublings = std::min(failures_, 30);
    ++failures_;
    const double full = std::min(limits_.longest, limits_.first * std::ldexp(1.0, doublings));
    std::uniform_real_distribution<double> share(0.5, 1.0);
    return std::max(full * share(random_), atLeast);
}

} // namespace online
