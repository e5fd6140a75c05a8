#pragma once

#include "content/bake/audio/sound_recipe.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bake {

/// A voice played at the pitch of each note, placed in the stereo field (-1 left to 1 right).
struct Instrument {
    Voice voice;
    double pan = 0;
};

/// A note of a pattern: on `step`, held for `steps`, at `pitch` Hz.
struct Note {
    int step = 0;
    int steps = 1;
    double pitch = 440;
};

/// A loop of steps on one instrument.
struct Pattern {
    std::string instrument;
    int steps = 0;
    double volume = 1;
    std::vector<Note> notes;
};

/// Patterns played together, `times` over; shorter patterns repeat to fill the longest.
struct Section {
    std::vector<std::string> patterns;
    int times = 1;
};

/// A looping stereo track: the end runs seamlessly into the start.
struct Song {
    int tempo = 120; ///< Beats a minute.
    int stepsPerBeat = 4;
    double peak = -1; ///< dBFS of the loudest sample.
    std::map<std::string, Instrument> instruments;
    std::map<std::string, Pattern> patterns;
    std::vector<Section> arrangement;
};

/// The steps that one play of `section` lasts: those of its longest pattern, which must all be in `song`.
inline int SectionSteps(const Song& song, const Section& section) {
    int steps = 0;
    for (const std::string& name : section.patterns) steps = std::max(steps, song.patterns.at(name).steps);
    return steps;
}

} // namespace bake
