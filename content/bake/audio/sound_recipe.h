#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bake {

/// The rate of every baked sound, in samples a second.
inline constexpr int SampleRate = 44100;

enum class Wave : std::uint8_t { Sine, Square, Saw, Triangle, Noise };
enum class FilterKind : std::uint8_t { LowPass, HighPass, BandPass };

/// Attack, decay and release in seconds; sustain is the level held after the decay, 0 to 1.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.02;
};

/// Glides the pitch exponentially from the voice's pitch to `to` Hz over `time` seconds (the whole voice when 0).
struct Sweep {
    double to = 0;
    double time = 0;
};

/// Bends the pitch `depth` semitones up and down, `rate` times a second.
struct Vibrato {
    double rate = 5;
    double depth = 0.2;
};

/// Phase modulation by a sine at `ratio` times the pitch; `depth` (radians) glides linearly to `to` over the voice.
struct Fm {
    double ratio = 1;
    double depth = 0;
    std::optional<double> to;
};

/// One-pole low or high pass, or a resonant band pass of quality `q`; the cutoff (Hz) glides exponentially to `to`.
struct Filter {
    FilterKind kind = FilterKind::LowPass;
    double cutoff = 1000;
    std::optional<double> to;
    double q = 1;
};

/// Repeats the voice every `time` seconds, each repeat `feedback` times the last, mixed in at `mix`.
struct Echo {
    double time = 0.1;
    double feedback = 0.4;
    double mix = 0.5;
};

/// One synthesised voice: an oscillator shaped by an envelope and optional sweeps, modulation and effects.
/// Sounds layer voices; music plays them as instruments.
struct Voice {
    Wave wave = Wave::Sine;
    double pitch = 440;  ///< Hz; for noise, the rate of new random values (0 for white noise).
    double duty = 0.5;   ///< The high part of a square wave's cycle.
    double volume = 1;   ///< Linear gain.
    double start = 0;    ///< Seconds from the start of a sound; unused by instruments.
    double length = 0.2; ///< Seconds from start to silence, release included; instruments take it from the note.
    std::uint32_t seed = 1;
    Envelope envelope;
    std::optional<Sweep> sweep;
    std::optional<Vibrato> vibrato;
    std::optional<Fm> fm;
    std::optional<Filter> filter;
    double distortion = 0; ///< Soft-clip drive; 0 leaves the voice clean.
    std::optional<Echo> echo;
};

/// A mono effect: voices mixed, then scaled so that the loudest sample reaches `peak` dBFS.
struct SoundRecipe {
    double peak = -1;
    std::vector<Voice> layers;
};

} // namespace bake
