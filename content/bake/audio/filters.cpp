/*
 * Gives the sine and the two filters that work on one sample at a time. Both filters carry state
 * from call to call, so an object serves one signal, fed in order.
 */
#include "content/bake/audio/filters.h"

#include "content/bake/audio/sound_recipe.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {

constexpr double TwoPi = 6.283185307179586;

/// sin(x) for x in [0, pi/2], to about 1e-7: the Taylor series to its x^11 term.
double QuarterSine(double x) {
    const double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

} // namespace

double SineOfTurns(double turns) {
    // Also folds negative turns: -0.25 becomes 0.75, then 0.25 with the sign flipped, which gives
    // -1.
    double x = turns - std::floor(turns);
    double sign = 1;
    if (x >= 0.5) {
        x -= 0.5;
        sign = -1;
    }
    if (x > 0.25) x = 0.5 - x;
    return sign * QuarterSine(x * TwoPi);
}

double OnePole::LowPass(double input, double hertz) {
    const double w = TwoPi * std::clamp(hertz, 1.0, SampleRate * 0.45) / SampleRate;
    // The factor w / (1 + w) stays below 1, so the state moves towards the input without
    // overshooting it.
    state_ += w / (1 + w) * (input - state_);
    return state_;
}

double BandPass::Process(double input, double hertz, double q) {
    // The upper clamp gives 1/12 of a turn, whose sine is 0.5, so f is at most 1.
    const double f = 2 * SineOfTurns(std::clamp(hertz, 10.0, SampleRate / 6.0) / (2.0 * SampleRate));
    const double damping = 1 / std::max(q, 0.5);
    low_ += f * band_;
    const double high = input - low_ - damping * band_;
    band_ += f * high;
    return band_ * damping;
}

} // namespace bake
