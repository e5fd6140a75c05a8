#pragma once

#include <cstdint>
#include <random>

namespace online {

/// The wait before something that failed is tried again. It doubles with each failure in a row, from `first`
/// seconds up to `longest`, and each wait is drawn between half and all of that, so that clients that failed
/// together (a server that went away under all of them) do not all come back in the same instant. A success
/// starts it again from `first`. It keeps no clock: callers wait the seconds it gives on their own.
class Backoff {
public:
    struct Limits {
        double first = 0.5;
        double longest = 5;
    };

    Backoff() : Backoff(Limits{}) {}
    explicit Backoff(Limits limits);
    /// With a fixed seed, for tests that want the same draws each run.
    Backoff(Limits limits, std::uint64_t seed);

    /// Counts one more failure in a row and gives the seconds to wait before the next attempt: never less than
    /// `atLeast`, the wait a server asked for with its refusal (0 when it asked for none).
    double Failed(double atLeast = 0);
    void Succeeded() { failures_ = 0; }
    [[nodiscard]] int Failures() const { return failures_; }
    [[nodiscard]] const Limits& Bounds() const { return limits_; }

private:
    Limits limits_;
    int failures_ = 0;
    std::minstd_rand random_;
};

} // namespace online
