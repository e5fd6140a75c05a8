#pragma once

namespace bake {

/// sin(2 pi `turns`) from a polynomial, so that it gives the same bits whatever maths library is linked.
double SineOfTurns(double turns);

/// A one-pole low pass; its high-pass output is the input less the low pass.
class OnePole {
public:
    /// Filters one sample with the cutoff `hertz` at the bake's sample rate; returns the low-passed sample.
    double LowPass(double input, double hertz);
    double HighPass(double input, double hertz) { return input - LowPass(input, hertz); }

private:
    double state_ = 0;
};

/// A resonant band pass (state-variable form), about unity gain at its centre whatever its quality.
class BandPass {
public:
    /// Filters one sample around `hertz` (clamped to where the form stays stable) with quality `q`.
    double Process(double input, double hertz, double q);

private:
    double low_ = 0;
    double band_ = 0;
};

} // namespace bake
