#pragma once

#include <array>
#include <cstdint>

namespace engine {

/// A seedable generator (xoshiro128**) whose ranges come out the same on every machine and compiler: it uses
/// no standard distributions. Its state can be saved and restored, so a seeded draw can leave the shared
/// generator as it found it.
class Random {
public:
    using State = std::array<std::uint32_t, 4>;

    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// The next raw 32 bits.
    std::uint32_t Next();
    /// A whole number from `min` up to but not including `maxExclusive`; `min` when the range is empty.
    int Range(int min, int maxExclusive);
    /// A number from `min` to `max`, both included.
    float Range(float min, float max);
    /// A number from 0 to 1, both included.
    float Value();

    State GetState() const { return state_; }
    void SetState(const State& state) { state_ = state; }

private:
    State state_{};
};

} // namespace engine
