#include "content/bake/audio/song_renderer.h"

#include "content/bake/audio/filters.h"
#include "content/bake/audio/voice_renderer.h"
#include "content/bake/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bake {

namespace {

/// Where step `step` begins, in frames; whole-number maths, so that no step drifts over a long track.
std::size_t StepFrame(const Song& song, std::int64_t step) {
    return static_cast<std::size_t>(step * 60 * SampleRate /
                                    (static_cast<std::int64_t>(song.tempo) * song.stepsPerBeat));
}

/// Stereo frames: left and right interleaved.
class StereoMix {
public:
    void Add(std::size_t frame, const std::vector<double>& samples, double volume, double pan) {
        // Equal-power panning: an eighth of a turn from hard left to the middle, another to hard right.
        const double turns = (std::clamp(pan, -1.0, 1.0) + 1) / 8;
        const double left = volume * SineOfTurns(turns + 0.25), right = volume * SineOfTurns(turns);
        if (frames_.size() < 2 * (frame + samples.size())) frames_.resize(2 * (frame + samples.size()), 0.0);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            frames_[2 * (frame + i)] += samples[i] * left;
            frames_[2 * (frame + i) + 1] += samples[i] * right;
        }
    }

    /// Folds everything past `frames` back onto the start, so that tails ring on into the next loop.
    std::vector<double> Looped(std::size_t frames) {
        if (frames == 0) throw std::domain_error("it has no steps");
        frames_.resize(std::max(frames_.size(), 2 * frames), 0.0);
        std::vector<double> looped(frames_.begin(), frames_.begin() + static_cast<std::ptrdiff_t>(2 * frames));
        for (std::size_t i = 2 * frames; i < frames_.size(); ++i) looped[i % (2 * frames)] += frames_[i];
        return looped;
    }

private:
    std::vector<double> frames_;
};

} // namespace

std::vector<std::int16_t> RenderSong(const Song& song) {
    StereoMix mix;
    const double stepSeconds = 60.0 / (song.tempo * song.stepsPerBeat);
    std::int64_t sectionStart = 0;
    for (const Section& section : song.arrangement) {
        const int steps = SectionSteps(song, section);
        for (int time = 0; time < section.times; ++time, sectionStart += steps) {
            for (const std::string& name : section.patterns) {
                const Pattern& pattern = song.patterns.at(name);
                const Instrument& instrument = song.instruments.at(pattern.instrument);
                for (int loop = 0; loop * pattern.steps < steps; ++loop)
                    for (const Note& note : pattern.notes) {
                        const int step = loop * pattern.steps + note.step;
                        if (step >= steps) continue;
                        const auto frame = StepFrame(song, sectionStart + step);
                        mix.Add(frame, RenderVoice(instrument.voice, note.pitch, note.steps * stepSeconds),
                                pattern.volume, instrument.pan);
                    }
            }
        }
    }
    return ToPcm(mix.Looped(StepFrame(song, sectionStart)), song.peak);
}

} // namespace bake
