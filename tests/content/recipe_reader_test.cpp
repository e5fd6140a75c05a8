/*
 * Feeds small YAML texts to the sound and song readers and checks both what they read and how they
 * refuse. Good texts are compared field by field with the parsed recipe or song. Bad ones go
 * through a shared table row and helper, which demand an error that begins with the file name and
 * place and carries a given reason. Note names are also tested directly, since recipes and songs
 * both use them for pitches.
 */
#include "content/bake/audio/recipe_error.h"
#include "content/bake/audio/recipe_fields.h"
#include "content/bake/audio/recipe_reader.h"
#include "content/bake/audio/song_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using bake::FilterKind;
using bake::Wave;

struct BadCase {
    const char* text;
    // Both numbers count from 1.
    const char* place; ///< "line:column", or "" when the fault is the whole file.
    const char* reason;
};

/// Parses with `parse` and expects a RecipeError whose message starts at the place and gives the reason.
template <class Parse>
void ExpectFailure(Parse parse, const BadCase& bad) {
    // Failures here are not fatal, so one bad row does not hide the rows after it. An exception of
    // another type is not caught and fails the whole test.
    try {
        parse(bad.text, "bad.yaml");
        ADD_FAILURE() << "accepted: " << bad.text;
    } catch (const bake::RecipeError& error) {
        const std::string prefix = std::string("bad.yaml:") + (*bad.place ? std::string(bad.place) + ":" : "");
        // Finding the prefix with rfind from position 0 can only match at the very start, so this
        // is a "starts with" check.
        EXPECT_EQ(std::string(error.what()).rfind(prefix, 0), 0u) << error.what();
        // An empty reason is found in every string, so such a row checks the place alone.
        EXPECT_NE(error.Reason().find(bad.reason), std::string::npos) << error.what();
    }
}

TEST(SoundRecipes, ReadEveryField) {
    const bake::SoundRecipe recipe = bake::ParseSoundRecipe(R"(# A test of every field.
peak: -3
layers:
  - wave: square
    pitch: A4
    duty: 0.25
    volume: 0.5
    start: 0.1
    length: 0.4
    seed: 7
    envelope: {attack: 0.01, decay: 0.1, sustain: 0.5, release: 0.2}
    sweep: {to: 880, time: 0.2}
    vibrato: {rate: 6, depth: 0.5}
    fm: {ratio: 2, depth: 3, to: 0}
    filter: {type: bandpass, cutoff: 1000, to: C7, q: 4}
    distortion: 2
    echo: {time: 0.1, feedback: 0.3, mix: 0.4}
  - wave: noise
)",
                                                            "every.yaml");
    EXPECT_EQ(recipe.peak, -3);
    ASSERT_EQ(recipe.layers.size(), 2u);
    const bake::Voice& voice = recipe.layers[0];
    EXPECT_EQ(voice.wave, Wave::Square);
    // Worked out from the note name A4, so a tiny rounding difference is allowed; fields written
    // as plain numbers must match exactly.
    EXPECT_DOUBLE_EQ(voice.pitch, 440);
    EXPECT_EQ(voice.duty, 0.25);
    EXPECT_EQ(voice.start, 0.1);
    EXPECT_EQ(voice.length, 0.4);
    EXPECT_EQ(voice.seed, 7u);
    EXPECT_EQ(voice.envelope.sustain, 0.5);
    EXPECT_EQ(voice.envelope.release, 0.2);
    // FAIL leaves the test at once, which keeps the dereferences below from touching an empty
    // field.
    if (!voice.sweep || !voice.vibrato || !voice.fm || !voice.filter || !voice.filter->to || !voice.echo)
        FAIL() << "the voice lost its sweep, vibrato, modulation, filter or echo";
    EXPECT_EQ(voice.sweep->to, 880);
    EXPECT_EQ(voice.fm->to, 0);
    EXPECT_EQ(voice.filter->kind, FilterKind::BandPass);
    EXPECT_NEAR(*voice.filter->to, 2093.0, 0.01);
    EXPECT_EQ(voice.distortion, 2);
    EXPECT_EQ(voice.echo->feedback, 0.3);
    EXPECT_EQ(recipe.layers[1].wave, Wave::Noise);
    EXPECT_EQ(recipe.layers[1].pitch, 0) << "noise is white unless it is given a rate";
}

TEST(SoundRecipes, FaultsNameTheirPlaceAndReason) {
    // An unknown field is reported at its key, a bad value at the value, and a missing field at
    // the start of the map that lacks it. In the third row 'length' starts at column 18, but the
    // fault is at 2:26, where the 20 stands. The unclosed list is only noticed at the end of the
    // text, hence 2:1.
    const BadCase cases[] = {
        {"layers:\n  - wave: sine\n    pich: 440\n", "3:5", "unknown field 'pich'"},
        {"layers:\n  - wave: saxophone\n", "2:11", "unknown wave 'saxophone'"},
        {"layers:\n  - {wave: sine, length: 20}\n", "2:26", "'length' is 20, outside"},
        {"layers:\n  - wave: sine\n    volume: loud\n", "3:13", "'volume' must be a number"},
        {"layers:\n  - wave: sine\n    pitch: H4\n", "3:12", "note name"},
        {"layers:\n  - wave: sine\n    filter: {cutoff: 300}\n", "3:13", "needs a 'type'"},
        {"layers:\n  - wave: sine\n    sweep: {time: 1}\n", "3:12", "sweep needs 'to'"},
        {"layers:\n  - wave: noise\n    sweep: {to: 300}\n", "3:12", "white noise has no pitch to sweep from"},
        {"layers:\n  - pitch: 300\n", "2:5", "needs a 'wave'"},
        {"peak: 0\nlayers: [{wave: sine}]\n", "1:7", "'peak' is 0"},
        {"peak: -3\n", "1:1", "needs a list of 'layers'"},
        {"layers: [{wave: sine}\n", "2:1", ""},
        {"- wave: sine\n", "", "expected a map"},
    };
    for (const BadCase& bad : cases) ExpectFailure(bake::ParseSoundRecipe, bad);
}

TEST(NoteNames, GiveEqualTemperedPitches) {
    // Each semitone is a factor of 2^(1/12) from A4 = 440: C4 lies nine below, so 440 * 2^(-9/12)
    // = 261.6256. A#4 and Bb4 are the same pitch. A refused name becomes 0 and fails the
    // comparison.
    for (auto [name, hertz] : {std::pair{"A4", 440.0},
                               {"A3", 220.0},
                               {"C4", 261.6256},
                               {"A#4", 466.1638},
                               {"Bb4", 466.1638},
                               {"C0", 16.3516},
                               {"G8", 6271.927}})
        EXPECT_NEAR(bake::NotePitch(name).value_or(0), hertz, 0.001) << name;
    // Refused are a missing octave, a letter outside A to G, a small letter, an octave of 9 or of
    // two digits, and an unknown accidental.
    for (const char* bad : {"", "A", "H4", "A9", "a4", "A#", "Ax4", "A44"}) EXPECT_FALSE(bake::NotePitch(bad)) << bad;
}

constexpr const char* SongHead = R"(tempo: 120
instruments:
  lead: {wave: sine, pitch: 300}
)";

TEST(Songs, PatternsReadNotesHoldsChordsAndHits) {
    const bake::Song song = bake::ParseSong(std::string(SongHead) + R"(patterns:
  tune: {instrument: lead, notes: "A4 - - . | C4+E4 - x ."}
arrangement:
  - {play: [tune], times: 2}
)",
                                            "song.yaml");
    const bake::Pattern& tune = song.patterns.at("tune");
    EXPECT_EQ(tune.steps, 8);
    ASSERT_EQ(tune.notes.size(), 4u);
    // Step, length in steps, and pitch. The bar line takes no step, so A4 with two holds fills
    // steps 0 to 2, the rest is 3, and the chord starts at 4 as two notes of two steps each. The
    // hit at 6 takes the instrument's own pitch.
    const std::tuple<int, int, double> expected[] = {{0, 3, 440.0}, {4, 2, 261.6256}, {4, 2, 329.6276}, {6, 1, 300.0}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tune.notes[i].step, std::get<0>(expected[i])) << i;
        EXPECT_EQ(tune.notes[i].steps, std::get<1>(expected[i])) << i;
        EXPECT_NEAR(tune.notes[i].pitch, std::get<2>(expected[i]), 0.001) << i;
    }
    ASSERT_EQ(song.arrangement.size(), 1u);
    EXPECT_EQ(song.arrangement[0].times, 2);
}

TEST(Songs, FaultsNameTheirPlaceAndReason) {
    const std::string head = SongHead;
    const auto withPatterns = [&](const std::string& patterns, const std::string& arrangement = "[tune]") {
        return head + "patterns:\n" + patterns + "arrangement:\n  - {play: " + arrangement + "}\n";
    };
    // Faults inside 'notes' all point at the opening quote, 5:35, and the message names the step,
    // counted from 1. For the song that is too long, a step at tempo 40 with one step per beat
    // lasts 60 / 40 = 1.5 seconds, so the pattern takes 6, 64 plays take 384, and the two entries
    // 768; the place is the start of the arrangement list.
    const std::string cases[][3] = {
        {withPatterns("  tune: {instrument: drum, notes: \"x\"}\n"), "5:22", "no instrument is named 'drum'"},
        {withPatterns("  tune: {instrument: lead, notes: \"A4 H4\"}\n"), "5:35", "step 2: 'H4' is not a note"},
        {withPatterns("  tune: {instrument: lead, notes: \"- A4\"}\n"), "5:35", "step 1: a hold with no note"},
        {withPatterns("  tune: {instrument: lead, notes: \"| |\"}\n"), "5:35", "at least one step"},
        {withPatterns("  tune: {instrument: lead, notes: \"x\"}\n", "[tune, chorus]"), "7:19",
         "no pattern is named 'chorus'"},
        {withPatterns("  tune: {instrument: lead}\n"), "5:9", "a pattern needs its 'notes'"},
        {"tempo: 40\nsteps_per_beat: 1\ninstruments:\n  lead: {wave: sine}\npatterns:\n"
         "  tune: {instrument: lead, notes: \"x - - -\"}\narrangement:\n  - {play: [tune], times: 64}\n"
         "  - {play: [tune], times: 64}\n",
         "8:3", "lasts 768 seconds, longer than 600"},
        {"tempo: 500\n", "1:8", "'tempo' is 500"},
        {head + "arrangement: []\n", "1:1", "a map of 'patterns'"},
    };
    // BadCase only borrows its text; the strings in the table outlive each call.
    for (const auto& [text, place, reason] : cases)
        ExpectFailure(bake::ParseSong, BadCase{text.c_str(), place.c_str(), reason.c_str()});
}

} // namespace
