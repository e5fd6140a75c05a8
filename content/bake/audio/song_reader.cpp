/*
 * Turns the YAML text of a music recipe into a Song, stopping at the first mistake. ParseSong
 * reads in dependency order: instruments, then patterns, which look up their instrument in the
 * half-built Song, then the arrangement, whose sections look up patterns. The helpers therefore
 * take the Song as filled so far and report a name that is not in it yet. Code after a Fail call
 * relies on Fail not returning.
 */
#include "content/bake/audio/song_reader.h"

#include "content/bake/audio/recipe_fields.h"
#include "platform/kit/log.h"

#include <algorithm>
#include <sstream>

namespace bake {

namespace {

// Upper limit on the arrangement's playing time with its repeats counted; exactly 600 seconds
// still passes.
constexpr double LongestSeconds = 600;

/// Splits a chord token ("C4+E4") into its pitches; `own` stands for "x".
std::vector<double> TokenPitches(const RecipeFields& fields, const YAML::Node& at, const std::string& token, double own,
                                 int step) {
    std::vector<double> pitches;
    std::stringstream parts(token);
    for (std::string part; std::getline(parts, part, '+');) {
        // "x" works inside a chord too: "C4+x" with an own pitch of 440 yields C4's pitch, then
        // 440.
        if (part == "x") {
            pitches.push_back(own);
            continue;
        }
        const std::optional<double> pitch = NotePitch(part);
        if (!pitch) fields.Fail(at, kit::Format("step {0}: '{1}' is not a note such as E5, x, . or -", step + 1, part));
        pitches.push_back(*pitch);
    }
    return pitches;
}

// Walks the notes with one step per token, bars excepted. "C4+E4 - . x" gives four steps: two
// notes at step 0 lasting 2 steps each, a rest at step 2 and one note at step 3.
Pattern ReadPattern(const RecipeFields& fields, const YAML::Node& node, const Song& song) {
    fields.ExpectMap(node, "pattern", {"instrument", "notes", "volume"});
    for (const char* part : {"instrument", "notes"})
        if (!node[part]) fields.Fail(node, kit::Format("a pattern needs its '{0}'", part));
    Pattern pattern;
    pattern.instrument = fields.Text(node["instrument"], "instrument");
    const auto instrument = song.instruments.find(pattern.instrument);
    if (instrument == song.instruments.end())
        fields.Fail(node["instrument"], kit::Format("no instrument is named '{0}'", pattern.instrument));
    pattern.volume = fields.Number(node, "volume", 1, 0, 4);
    const YAML::Node notes = node["notes"];
    std::stringstream tokens(fields.Text(notes, "notes"));
    std::vector<std::size_t> sounding; // the notes of the step before, which a hold extends
    for (std::string token; tokens >> token;) {
        if (token == "|") continue;
        // Counted before the token is judged, so rests and holds lengthen the pattern too; steps
        // are 0-based here and 1-based in messages.
        const int step = pattern.steps++;
        if (token == ".") {
            // A rest ends the chord, so a hold straight after it is refused.
            sounding.clear();
            continue;
        }
        if (token == "-") {
            if (sounding.empty()) fields.Fail(notes, kit::Format("step {0}: a hold with no note before it", step + 1));
            for (const std::size_t index : sounding) ++pattern.notes[index].steps;
            continue;
        }
        sounding.clear();
        for (const double pitch : TokenPitches(fields, notes, token, instrument->second.voice.pitch, step)) {
            // Indices stay valid when push_back moves the notes; pointers would not.
            sounding.push_back(pattern.notes.size());
            pattern.notes.push_back(Note{step, 1, pitch});
        }
    }
    // Bars alone leave zero steps, and RenderSong repeats a pattern by multiples of its length,
    // which would then never reach the section's end.
    if (pattern.steps == 0) fields.Fail(notes, "a pattern needs at least one step");
    return pattern;
}

Section ReadSection(const RecipeFields& fields, const YAML::Node& node, const Song& song) {
    fields.ExpectMap(node, "section", {"play", "times"});
    Section section;
    section.times = fields.Integer(node, "times", 1, 1, 64);
    const YAML::Node play = node["play"];
    if (!play || !play.IsSequence() || play.size() == 0)
        fields.Fail(node, "a section needs a list of patterns to 'play'");
    for (const YAML::Node& name : play) {
        section.patterns.push_back(fields.Text(name, "pattern"));
        if (!song.patterns.contains(section.patterns.back()))
            fields.Fail(name, kit::Format("no pattern is named '{0}'", section.patterns.back()));
    }
    return section;
}

} // namespace

Song ParseSong(std::string_view text, const std::string& file) {
    const RecipeFields fields(file);
    const YAML::Node root = fields.Load(text);
    fields.ExpectMap(root, "song", {"tempo", "steps_per_beat", "peak", "instruments", "patterns", "arrangement"});
    Song song;
    song.tempo = fields.Integer(root, "tempo", song.tempo, 40, 240);
    song.stepsPerBeat = fields.Integer(root, "steps_per_beat", song.stepsPerBeat, 1, 8);
    song.peak = fields.Number(root, "peak", song.peak, -40, -0.5);
    for (const char* part : {"instruments", "patterns"})
        if (!root[part] || !root[part].IsMap() || root[part].size() == 0)
            fields.Fail(root, kit::Format("a song needs a map of '{0}'", part));
    for (const auto& entry : root["instruments"]) {
        Instrument instrument{fields.ReadVoice(entry.second, true), fields.Number(entry.second, "pan", 0, -1, 1)};
        song.instruments.emplace(fields.Text(entry.first, "instrument name"), instrument);
    }
    for (const auto& entry : root["patterns"])
        song.patterns.emplace(fields.Text(entry.first, "pattern name"), ReadPattern(fields, entry.second, song));
    const YAML::Node arrangement = root["arrangement"];
    if (!arrangement || !arrangement.IsSequence() || arrangement.size() == 0)
        fields.Fail(root, "a song needs an 'arrangement': a list of sections");
    double seconds = 0;
    for (const YAML::Node& section : arrangement) {
        song.arrangement.push_back(ReadSection(fields, section, song));
        // With tempo 120 and 4 steps a beat, a 16-step section played twice lasts 2 * 16 * 60 /
        // 480 = 4 seconds; the 60.0 makes the division a floating-point one.
        seconds += song.arrangement.back().times * SectionSteps(song, song.arrangement.back()) * 60.0 /
                   (song.tempo * song.stepsPerBeat);
    }
    if (seconds > LongestSeconds)
        fields.Fail(arrangement, kit::Format("the song lasts {0} seconds, longer than {1}", seconds, LongestSeconds));
    return song;
}

} // namespace bake
