#pragma once

#include <cstdint>

namespace bake {

/// Seeded integer noise (xorshift): the same seed gives the same values on every machine.
class NoiseGenerator {
public:
    /// A zero seed would stick at zero, so it is taken as 1.
    explicit NoiseGenerator(std::uint32_t seed) : state_(seed == 0 ? 1u : seed) {}

    /// The next value, evenly spread over -1 to 1.
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(static_cast<std::int32_t>(state_)) / 2147483648.0;
    }

private:
    std::uint32_t state_;
};

} // namespace bake
