#include "content/bake/audio/voice_renderer.h"

#include "content/bake/audio/filters.h"
#include "content/bake/audio/noise_generator.h"

#include <algorithm>
#include <cmath>

namespace bake {

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double EchoFloor = 0.01; ///< Echoes quieter than this are cut.

int EchoRepeats(const Echo& echo) {
    if (echo.feedback <= 0) return 1;
    return std::clamp(static_cast<int>(std::ceil(std::log(EchoFloor) / std::log(echo.feedback))), 1, 12);
}

/// The envelope's level `t` seconds in, with the gate released at `gate`; decays and releases ease out.
double EnvelopeLevel(const Envelope& envelope, double t, double gate) {
    const auto held = [&](double at) {
        if (at < envelope.attack) return at / envelope.attack;
        if (at < envelope.attack + envelope.decay) {
            const double rest = 1 - (at - envelope.attack) / envelope.decay;
            return envelope.sustain + (1 - envelope.sustain) * rest * rest;
        }
        return envelope.sustain;
    };
    if (t < gate) return held(t);
    if (envelope.release <= 0) return 0;
    const double rest = 1 - (t - gate) / envelope.release;
    return rest <= 0 ? 0 : held(gate) * rest * rest;
}

/// Exponential glide from `from` to `to` as `progress` goes from 0 to 1.
double Glide(double from, double to, double progress) {
    return from * std::exp(std::clamp(progress, 0.0, 1.0) * std::log(to / from));
}

/// The correction that smooths a jump of 2 at the start of a cycle over the samples next to it (a polynomial
/// band-limited step), so that square and saw waves do not fold high partials back down as whistles.
double StepCorrection(double x, double step) {
    if (x < step) {
        const double t = x / step;
        return t + t - t * t - 1;
    }
    if (x > 1 - step) {
        const double t = (x - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

/// The oscillator's value at `turns` into its cycle; `step` is the part of a cycle that one sample moves.
double Oscillate(Wave wave, double turns, double duty, double step) {
    const double x = turns - std::floor(turns);
    step = std::clamp(step, 1e-9, 0.5);
    switch (wave) {
    case Wave::Sine:
        return SineOfTurns(x);
    case Wave::Square: {
        // Less its average, so that a narrow pulse carries no constant offset.
        const double fall = x - duty - std::floor(x - duty);
        return (x < duty ? 1 : -1) - (2 * duty - 1) + StepCorrection(x, step) - StepCorrection(fall, step);
    }
    case Wave::Saw:
        return 2 * x - 1 - StepCorrection(x, step);
    case Wave::Triangle:
        return 4 * std::abs(x - 0.5) - 1;
    case Wave::Noise:
        return 0;
    }
    return 0;
}

/// Sample-and-hold noise, smoothed between values; white when its rate is 0.
class HeldNoise {
public:
    explicit HeldNoise(std::uint32_t seed) : noise_(seed), from_(noise_.Next()), to_(noise_.Next()) {}

    double Next(double hertz) {
        if (hertz <= 0) return noise_.Next();
        phase_ += hertz / SampleRate;
        while (phase_ >= 1) {
            phase_ -= 1;
            from_ = to_;
            to_ = noise_.Next();
        }
        return from_ + (to_ - from_) * phase_;
    }

private:
    NoiseGenerator noise_;
    double from_;
    double to_;
    double phase_ = 0;
};

void ApplyEcho(const Echo& echo, std::vector<double>& samples) {
    const auto delay = static_cast<std::size_t>(std::max(1L, std::lround(echo.time * SampleRate)));
    std::vector<double> wet(samples.size(), 0.0);
    for (std::size_t i = delay; i < samples.size(); ++i) wet[i] = samples[i - delay] + echo.feedback * wet[i - delay];
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] += echo.mix * wet[i];
}

} // namespace

double VoiceSeconds(const Voice& voice, double gateSeconds) {
    const double sounding = gateSeconds + voice.envelope.release;
    if (!voice.echo) return sounding;
    return sounding + voice.echo->time * EchoRepeats(*voice.echo);
}

std::vector<double> RenderVoice(const Voice& voice, double pitch, double gateSeconds) {
    const double sounding = gateSeconds + voice.envelope.release;
    const auto soundingSamples = static_cast<std::size_t>(std::lround(sounding * SampleRate));
    std::vector<double> samples(static_cast<std::size_t>(std::lround(VoiceSeconds(voice, gateSeconds) * SampleRate)));
    const double sweepTime = voice.sweep && voice.sweep->time > 0 ? voice.sweep->time : sounding;
    HeldNoise noise(voice.seed);
    OnePole onePole;
    BandPass bandPass;
    double phase = 0, modulatorPhase = 0;
    for (std::size_t i = 0; i < soundingSamples && i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double progress = t / sounding;
        double hertz = voice.sweep ? Glide(pitch, voice.sweep->to, t / sweepTime) : pitch;
        if (voice.vibrato) hertz *= std::exp2(voice.vibrato->depth / 12 * SineOfTurns(voice.vibrato->rate * t));
        double value = 0;
        if (voice.wave == Wave::Noise) {
            value = noise.Next(hertz);
        } else {
            double turns = phase;
            if (voice.fm) {
                const double depth =
                    voice.fm->depth + (voice.fm->to.value_or(voice.fm->depth) - voice.fm->depth) * progress;
                turns += depth * SineOfTurns(modulatorPhase) / TwoPi;
                modulatorPhase += hertz * voice.fm->ratio / SampleRate;
                modulatorPhase -= std::floor(modulatorPhase);
            }
            value = Oscillate(voice.wave, turns, voice.duty, hertz / SampleRate);
            phase += hertz / SampleRate;
            phase -= std::floor(phase);
        }
        if (voice.filter) {
            const Filter& filter = *voice.filter;
            const double cutoff = filter.to ? Glide(filter.cutoff, *filter.to, progress) : filter.cutoff;
            if (filter.kind == FilterKind::LowPass) value = onePole.LowPass(value, cutoff);
            if (filter.kind == FilterKind::HighPass) value = onePole.HighPass(value, cutoff);
            if (filter.kind == FilterKind::BandPass) value = bandPass.Process(value, cutoff, filter.q);
        }
        if (voice.distortion > 0) value = value * (1 + voice.distortion) / (1 + std::abs(value) * voice.distortion);
        samples[i] = value * voice.volume * EnvelopeLevel(voice.envelope, t, gateSeconds);
    }
    if (voice.echo) ApplyEcho(*voice.echo, samples);
    return samples;
}

} // namespace bake
