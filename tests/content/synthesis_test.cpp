/*
 * Checks the audio synthesis from single oscillators up to whole songs by measuring the samples it
 * renders. Pitch is read by counting zero crossings and loudness by the largest absolute sample in
 * a window, so the tests hold for any waveform that keeps its pitch and level. Voices are rendered
 * as doubles, while sounds and songs arrive as 16-bit samples already scaled to a peak. Most tests
 * start from a steady full-level voice and change just the part they examine.
 */
#include "content/bake/audio/filters.h"
#include "content/bake/audio/noise_generator.h"
#include "content/bake/audio/song_renderer.h"
#include "content/bake/audio/sound_renderer.h"
#include "content/bake/audio/voice_renderer.h"
#include "content/bake/audio/wav_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using bake::FilterKind;
using bake::SampleRate;
using bake::Voice;
using bake::Wave;

/// Rising zero crossings of `samples[from, to)`: the cycles of a plain tone.
int RisingCrossings(const std::vector<double>& samples, std::size_t from, std::size_t to) {
    int crossings = 0;
    // Starting at 1 keeps `i - 1` in range. A tone that begins exactly at zero has no negative
    // sample before it, so its first cycle goes uncounted: {0, 1, -1, 0, 1} gives 1. The callers'
    // tolerances absorb this.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < samples.size(); ++i)
        crossings += samples[i - 1] < 0 && samples[i] >= 0;
    return crossings;
}

double Loudest(const std::vector<double>& samples, std::size_t from, std::size_t to) {
    // A window that is empty or lies past the end gives 0, the same as silence.
    double loudest = 0;
    for (std::size_t i = from; i < to && i < samples.size(); ++i) loudest = std::max(loudest, std::abs(samples[i]));
    return loudest;
}

Voice Steady(Wave wave, double pitch) {
    Voice voice;
    voice.wave = wave;
    voice.pitch = pitch;
    // Attack, decay, sustain level and release: full level from the first sample to the last, so
    // what is measured comes from the wave or from the part a test adds.
    voice.envelope = {0, 0, 1, 0};
    return voice;
}

// Reads `size` bytes, at most four, as a little-endian number: 0x44 0xAC gives 0xAC44, which is
// 44100. The caller must keep `at + size` within the bytes.
std::uint32_t Field(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

TEST(WavFiles, HeaderDescribesTheSamples) {
    for (int channels : {1, 2}) {
        // Eight samples take 16 bytes whether they form eight mono frames or four stereo ones, so
        // the sizes below hold for both channel counts.
        const std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32767, 5, 7, -7};
        const std::vector<std::uint8_t> bytes = bake::EncodeWav(samples, channels);
        ASSERT_EQ(bytes.size(), 44u + 16u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
        // The RIFF size leaves out its own first eight bytes: 60 - 8 = 52.
        EXPECT_EQ(Field(bytes, 4, 4), 36u + 16u);
        EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Field(bytes, 20, 2), 1u) << "integer PCM";
        EXPECT_EQ(Field(bytes, 22, 2), static_cast<std::uint32_t>(channels));
        EXPECT_EQ(Field(bytes, 24, 4), 44100u);
        EXPECT_EQ(Field(bytes, 28, 4), 44100u * 2 * static_cast<std::uint32_t>(channels));
        EXPECT_EQ(Field(bytes, 32, 2), 2u * static_cast<std::uint32_t>(channels));
        EXPECT_EQ(Field(bytes, 34, 2), 16u);
        EXPECT_EQ(Field(bytes, 40, 4), 16u);
        // Sample 4 lies 8 bytes into the data, stored as 01 80; the cast turns 0x8001 back into a
        // negative number.
        EXPECT_EQ(static_cast<std::int16_t>(Field(bytes, 44 + 8, 2)), -32767) << "little-endian two's complement";
    }
    // Three samples can't be split into whole stereo frames.
    EXPECT_THROW(bake::EncodeWav(std::vector<std::int16_t>{1, 2, 3}, 2), std::invalid_argument);
}

TEST(WavFiles, ScaleTheLoudestSampleToThePeak) {
    const std::vector<double> samples = {0.1, -0.5, 0.25};
    // One gain serves all samples: -6 dB is a factor of 0.5012, so the loudest, -0.5, lands on
    // 0.5012 * 32767 = 16422 with its sign kept, and 0.1, a fifth of it, on 3284.
    const std::vector<std::int16_t> pcm = bake::ToPcm(samples, -6);
    EXPECT_EQ(pcm[1], -16422) << "-6 dBFS is about half of full scale";
    EXPECT_EQ(pcm[0], 3284);
    EXPECT_EQ(pcm[2], 8211);
    // Silence has no loudest sample to scale by, and a NaN has no level, so both are refused.
    EXPECT_THROW(bake::ToPcm(std::vector<double>(100, 0.0), -1), std::domain_error);
    EXPECT_THROW(bake::ToPcm(std::vector<double>{0.5, std::nan("")}, -1), std::domain_error);
}

TEST(Oscillators, PlayTheirPitch) {
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle}) {
        const std::vector<double> samples = bake::RenderVoice(Steady(wave, 441), 441, 1.0);
        EXPECT_NEAR(RisingCrossings(samples, 0, SampleRate), 441, 1) << static_cast<int>(wave);
        EXPECT_NEAR(Loudest(samples, 0, SampleRate), 1.0, 0.05) << static_cast<int>(wave);
    }
}

TEST(Oscillators, SineMatchesTheLibrary) {
    double worst = 0;
    // Covers about two turns either side of zero, so negative angles and angles beyond one turn
    // are checked too.
    for (int i = -2000; i <= 2000; ++i) {
        const double turns = i / 997.0;
        worst = std::max(worst, std::abs(bake::SineOfTurns(turns) - std::sin(turns * 6.283185307179586)));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(Voices, SweepGlidesToItsTarget) {
    Voice voice = Steady(Wave::Sine, 200);
    voice.sweep = bake::Sweep{800, 0};
    const std::vector<double> samples = bake::RenderVoice(voice, 200, 1.0);
    // The counts are those of a glide by equal ratios, 200 * 4^t Hz: summed over the first tenth
    // of a second that makes about 21.5 cycles, and over the last tenth about 74.7.
    EXPECT_NEAR(RisingCrossings(samples, 0, SampleRate / 10), 21, 2);
    EXPECT_NEAR(RisingCrossings(samples, SampleRate * 9 / 10, SampleRate), 75, 2);
}

TEST(Voices, EnvelopeShapesAndEndsTheVoice) {
    Voice voice = Steady(Wave::Sine, 1000);
    voice.envelope = {0.1, 0.1, 0.5, 0.2};
    const std::vector<double> samples = bake::RenderVoice(voice, 1000, 0.5);
    // The release follows the held time: 0.5 s + 0.2 s.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(0.7 * SampleRate)));
    // After 10 ms of a 100 ms attack the level has reached about 0.1.
    EXPECT_LT(Loudest(samples, 0, SampleRate / 100), 0.12) << "attack rises from silence";
    EXPECT_NEAR(Loudest(samples, SampleRate / 10 - 50, SampleRate / 10 + 50), 1.0, 0.02) << "attack peak";
    EXPECT_NEAR(Loudest(samples, SampleRate * 3 / 10, SampleRate * 4 / 10), 0.5, 0.01) << "sustain";
    EXPECT_LT(Loudest(samples, samples.size() - 100, samples.size()), 0.001) << "released to silence";
}

TEST(Voices, EchoRepeatsAndExtends) {
    Voice voice = Steady(Wave::Sine, 1000);
    // The voice decays to nothing within 10 ms, leaving a short burst with silence around it so
    // that each repeat can be measured alone.
    voice.envelope = {0, 0.01, 0, 0};
    voice.echo = bake::Echo{0.1, 0.5, 1.0};
    const double plain = bake::VoiceSeconds(Steady(Wave::Sine, 1000), 0.02);
    // Halving at each repeat takes about 6.6 repeats to fall to a hundredth, which at 0.1 s apart
    // is some 0.66 s.
    EXPECT_GT(bake::VoiceSeconds(voice, 0.02), plain + 0.6) << "echoes ring until a hundredth as loud";
    const std::vector<double> samples = bake::RenderVoice(voice, 1000, 0.02);
    const auto at = [&](double seconds) {
        const auto from = static_cast<std::size_t>(seconds * SampleRate);
        // A 20 ms window holds the whole burst yet ends well before the next repeat.
        return Loudest(samples, from, from + SampleRate / 50);
    };
    EXPECT_NEAR(at(0.1) / at(0.0), 1.0, 0.05);
    EXPECT_NEAR(at(0.2) / at(0.1), 0.5, 0.05);
    EXPECT_LT(at(0.05), 0.001) << "silence between repeats";
}

TEST(Filters, PassAndStopTheirBands) {
    struct Case {
        FilterKind kind;
        double cutoff;
        double tone;
        double low, high; ///< Bounds of the tone's level after the filter.
    };
    const Case cases[] = {
        {FilterKind::LowPass, 500, 60, 0.9, 1.01},     {FilterKind::LowPass, 500, 8000, 0.0, 0.1},
        {FilterKind::HighPass, 2000, 100, 0.0, 0.1},   {FilterKind::HighPass, 2000, 12000, 0.8, 1.05},
        {FilterKind::BandPass, 1000, 1000, 0.8, 1.2},  {FilterKind::BandPass, 1000, 150, 0.0, 0.15},
        {FilterKind::BandPass, 1000, 6000, 0.0, 0.15},
    };
    for (const Case& c : cases) {
        Voice voice = Steady(Wave::Sine, c.tone);
        voice.filter = bake::Filter{c.kind, c.cutoff, std::nullopt, 4};
        const std::vector<double> samples = bake::RenderVoice(voice, c.tone, 0.5);
        // Only the second quarter second is measured, after the filter has settled from its start.
        // The tone goes in at level 1, so the result is the filter's gain.
        const double level = Loudest(samples, SampleRate / 4, SampleRate / 2);
        EXPECT_GE(level, c.low) << static_cast<int>(c.kind) << " " << c.cutoff << " " << c.tone;
        EXPECT_LE(level, c.high) << static_cast<int>(c.kind) << " " << c.cutoff << " " << c.tone;
    }
}

TEST(Noise, FollowsItsSeed) {
    const auto run = [](std::uint32_t seed) {
        bake::NoiseGenerator noise(seed);
        std::vector<double> values(20000);
        for (double& value : values) value = noise.Next();
        return values;
    };
    EXPECT_EQ(run(3), run(3));
    EXPECT_NE(run(3), run(4));
    EXPECT_EQ(run(0), run(1)) << "a zero seed is taken as 1";
    const std::vector<double> values = run(9);
    double sum = 0;
    for (const double value : values) {
        ASSERT_GE(value, -1.0);
        ASSERT_LT(value, 1.0);
        sum += value;
    }
    // For evenly spread values the mean of 20000 has a standard error near 0.004, so 0.02 leaves
    // ample room.
    EXPECT_NEAR(sum / static_cast<double>(values.size()), 0.0, 0.02);
}

TEST(Sounds, LayersStartAtTheirTimes) {
    bake::SoundRecipe recipe;
    Voice first = Steady(Wave::Sine, 500), second = Steady(Wave::Sine, 500);
    first.length = 0.1;
    second.start = 0.3;
    second.length = 0.1;
    recipe.layers = {first, second};
    const std::vector<std::int16_t> pcm = bake::RenderSound(recipe);
    // The sound lasts until its latest layer ends, 0.3 s + 0.1 s, with the gap between the layers
    // kept.
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(0.4 * SampleRate));
    const auto loudest = [&](double from, double to) {
        int value = 0;
        for (auto i = static_cast<std::size_t>(from * SampleRate); i < static_cast<std::size_t>(to * SampleRate); ++i)
            value = std::max(value, std::abs(static_cast<int>(pcm[i])));
        return value;
    };
    // -1 dB is a factor of 0.8913, and 0.8913 * 32767 rounds to 29204.
    EXPECT_EQ(loudest(0.0, 0.4), 29204) << "-1 dBFS";
    EXPECT_EQ(loudest(0.15, 0.25), 0);
    EXPECT_GT(loudest(0.3, 0.35), 29000);
    EXPECT_EQ(pcm.back(), 0) << "faded at the very end";
}

// Builds a song of one pattern played once. A step lasts 60 / 120 / 4 = 0.125 s, so eight steps
// make one second. Sections name patterns and patterns name instruments by their map keys, so the
// strings must agree.
bake::Song OneInstrumentSong(int steps, std::vector<bake::Note> notes, double release, double pan) {
    bake::Song song;
    song.tempo = 120;
    song.stepsPerBeat = 4;
    Voice voice = Steady(Wave::Sine, 440);
    voice.envelope = {0.001, 0, 1, release};
    song.instruments["tone"] = bake::Instrument{voice, pan};
    song.patterns["line"] = bake::Pattern{"tone", steps, 1, std::move(notes)};
    song.arrangement = {bake::Section{{"line"}, 1}};
    return song;
}

TEST(Songs, TailsWrapIntoTheStartSoTheyLoop) {
    // Eight steps of an eighth of a second; the last note's release rings past the end and back into the start.
    const std::vector<std::int16_t> frames = bake::RenderSong(OneInstrumentSong(8, {{7, 1, 440}}, 0.3, 0));
    // Two interleaved values per frame for one second: the 0.3 s tail must not lengthen the song.
    // It sounds from 0 to 0.3 s, and the note itself starts only at 0.875 s, which leaves the
    // middle empty.
    ASSERT_EQ(frames.size(), 2u * SampleRate);
    EXPECT_NE(frames[200], 0) << "the tail sounds at the start";
    EXPECT_EQ(frames[2 * SampleRate / 2], 0) << "the middle is silent";
}

TEST(Songs, ShortPatternsRepeatAcrossTheSectionAndPanHolds) {
    bake::Song song = OneInstrumentSong(2, {{0, 1, 440}}, 0.001, -1);
    Voice quiet = Steady(Wave::Sine, 440);
    // This nearly silent pattern is here for its eight steps, which stretch the section so that
    // the two-step line has to play four times.
    quiet.volume = 0.001;
    song.instruments["quiet"] = bake::Instrument{quiet, 0};
    song.patterns["long"] = bake::Pattern{"quiet", 8, 1, {{0, 1, 440}}};
    song.arrangement = {bake::Section{{"line", "long"}, 1}};
    const std::vector<std::int16_t> frames = bake::RenderSong(song);
    ASSERT_EQ(frames.size(), 2u * SampleRate);
    const std::size_t step = SampleRate / 8;
    // The line sounds on the first of its two steps, so its repeats fall on the even steps.
    for (std::size_t at : {0u, 2u, 4u, 6u}) {
        int left = 0, right = 0;
        for (std::size_t i = at * step; i < (at + 1) * step; ++i) {
            left = std::max(left, std::abs(static_cast<int>(frames[2 * i])));
            right = std::max(right, std::abs(static_cast<int>(frames[2 * i + 1])));
        }
        EXPECT_GT(left, 20000) << "step " << at;
        // The limit is not zero because the quiet instrument, panned to the centre, also reaches
        // the right channel.
        EXPECT_LT(right, 100) << "hard left leaves the right quiet, step " << at;
    }
}

} // namespace
