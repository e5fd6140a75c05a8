/*
 * Bakes the project's real content and checks the resulting WAV files for completeness, format,
 * length, loudness and repeatability. The suite's set-up bakes once and keeps the returned paths
 * in a shared list, which the tests only read. Measurements come from running sox as a child
 * process and picking numbers out of the text it prints.
 */
#include "content/bake/audio/bake_sounds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Kept by hand: a new ability is covered only once it is added here, and each name stands for two
// files, one for the cast and one for the impact.
const std::vector<std::string> Abilities = {
    "longstep",     "drawn_needle", "crosscut",    "answering_guard", "to_the_light", "lantern_toss", "moth_pull",
    "shutter",      "mooring_line", "gaff",        "oar_sweep",       "drop_anchor",  "flicker",      "nettle_dart",
    "quiet_knife",  "duskcoat",     "tar_hop",     "burr_pot",        "spade_shove",  "gnat_box",     "grudge_run",
    "millstone",    "bedrock_slam", "slate_skin",  "tumble",          "bank_shot",    "homing_club",  "plate_spin",
    "fizz_draught", "lobbed_flask", "leech_ladle", "clean_vapour"};

const std::vector<std::string> Events = {
    "hero_hit",  "hero_death",     "hero_revive",  "footstep",       "power_up",    "bomb_plant", "bomb_defuse",
    "bomb_tick", "bomb_explosion", "teleport_pad", "bumper",         "ui_click",    "ui_back",    "reward_reveal",
    "level_up",  "lootbox_open",   "trophy_tick",  "countdown_beep", "match_start", "victory",    "defeat"};

/// Jingles may run longer than the other effects.
const std::set<std::string> Jingles = {"victory", "defeat"};

/// What sox measures of one file.
struct Measure {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    double seconds = 0;
    double peakDecibels = 0;
    double rmsDecibels = 0;
};

std::string Run(const std::string& command) {
    // The deleter closes the pipe on every way out, and pclose also waits for the child to end. If
    // the pipe can't be opened the result is empty text, in which no label is found.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string output;
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr) output += buffer;
    return output;
}

/// The number after `label` in sox's stats, which prints one "label   value" a line.
double StatsField(const std::string& stats, const std::string& label) {
    const auto at = stats.find(label);
    // Marks a missing label. The value lies below every lower bound and equals no expected channel
    // count, rate or bit depth, so sox output without these fields fails the tests instead of
    // passing as zero.
    if (at == std::string::npos) return -1000;
    // The conversion skips the padding before the number and stops at the first character after
    // it. In the stats of a stereo file this takes the first column, the overall value, and leaves
    // the ones per channel.
    return std::stod(stats.substr(at + label.size()));
}

Measure MeasureWithSox(const fs::path& file) {
    // The command goes through a shell, which would split an unquoted path at a space.
    const std::string quoted = "'" + file.string() + "'";
    const std::string sox = SKIRLANE_SOX;
    const std::string info = Run(sox + " --i " + quoted + " 2>&1");
    // The stats effect prints to the error stream, so that has to be merged into the output which
    // the pipe reads. The -n gives sox a null output, so no audio file is written.
    const std::string stats = Run(sox + " " + quoted + " -n stats 2>&1");
    Measure measure;
    // The labels carry sox's own padding up to the colon and must match it exactly to be found.
    measure.channels = static_cast<int>(StatsField(info, "Channels       :"));
    measure.rate = static_cast<int>(StatsField(info, "Sample Rate    :"));
    measure.bits = static_cast<int>(StatsField(info, "Precision      :"));
    measure.seconds = StatsField(stats, "Length s");
    measure.peakDecibels = StatsField(stats, "Pk lev dB");
    measure.rmsDecibels = StatsField(stats, "RMS lev dB");
    return measure;
}

std::vector<std::uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Bakes the content once for the suite into a folder of this process's own, since the test runner starts each case
/// in a process of its own and side by side; removes it afterwards.
class BakedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(Root());
        baked_ = new std::vector<fs::path>(bake::BakeSounds(SKIRLANE_CONTENT_DIR, Out()));
    }
    static void TearDownTestSuite() {
        delete baked_;
        baked_ = nullptr;
        fs::remove_all(Root());
    }
    static fs::path Root() { return fs::path(SKIRLANE_BAKED_DIR) / std::to_string(getpid()); }
    static fs::path Out() { return Root() / "first"; }
    static void NeedSox() {
        if (std::string(SKIRLANE_SOX).empty()) GTEST_SKIP() << "sox is not installed";
    }

    // Static because the framework builds a new fixture object for each test, while the bake's
    // result has to outlast them all. It is set before the first test and null again after the
    // last.
    static std::vector<fs::path>* baked_;
};

std::vector<fs::path>* BakedSounds::baked_ = nullptr;

TEST_F(BakedSounds, CoverEveryAbilityAndEvent) {
    // Holds folder and stem together, so "first/sounds/gaff_cast.wav" becomes "sounds/gaff_cast"
    // and a file in the wrong folder does not count.
    std::set<std::string> names;
    for (const fs::path& file : *baked_)
        names.insert(file.parent_path().filename().string() + "/" + file.stem().string());
    for (const std::string& ability : Abilities)
        for (const char* part : {"_cast", "_impact"})
            EXPECT_TRUE(names.contains("sounds/" + ability + part)) << ability << part;
    for (const std::string& event : Events) EXPECT_TRUE(names.contains("sounds/" + event)) << event;
    for (const char* track : {"music/menu", "music/match"}) EXPECT_TRUE(names.contains(track)) << track;
}

TEST_F(BakedSounds, EffectsAreShortMonoAudibleAndUnclipped) {
    NeedSox();
    for (const fs::path& file : *baked_) {
        // The list also holds the music, which has limits of its own in the next test.
        if (file.parent_path().filename() != "sounds") continue;
        const Measure measure = MeasureWithSox(file);
        const std::string name = file.stem().string();
        EXPECT_EQ(measure.channels, 1) << name;
        EXPECT_EQ(measure.rate, 44100) << name;
        EXPECT_EQ(measure.bits, 16) << name;
        EXPECT_GT(measure.seconds, 0.02) << name;
        EXPECT_LT(measure.seconds, Jingles.contains(name) ? 3.5 : 1.5) << name;
        // Full scale is 0 dB. A peak below -0.5 dB stays under about 94 percent of it, and one
        // above -20 dB reaches more than a tenth.
        EXPECT_LT(measure.peakDecibels, -0.5) << name;
        EXPECT_GT(measure.peakDecibels, -20.0) << name;
        EXPECT_GT(measure.rmsDecibels, -45.0) << name;
    }
}

TEST_F(BakedSounds, MusicIsStereoLoopsOfTheRightLength) {
    NeedSox();
    // Shortest and longest allowed length in seconds, both ends included.
    const std::map<std::string, std::pair<double, double>> lengths = {{"menu", {60, 90}}, {"match", {45, 120}}};
    for (const auto& [name, range] : lengths) {
        const Measure measure = MeasureWithSox(Out() / "music" / (name + ".wav"));
        EXPECT_EQ(measure.channels, 2) << name;
        EXPECT_EQ(measure.rate, 44100) << name;
        EXPECT_EQ(measure.bits, 16) << name;
        EXPECT_GE(measure.seconds, range.first) << name;
        EXPECT_LE(measure.seconds, range.second) << name;
        EXPECT_LT(measure.peakDecibels, -0.5) << name;
        EXPECT_GT(measure.rmsDecibels, -30.0) << name;
    }
}

TEST_F(BakedSounds, BakingAgainGivesTheSameBytes) {
    // A sibling of the first output below the same root, so the suite's tear-down removes both.
    const fs::path again = Root() / "again";
    const std::vector<fs::path> second = bake::BakeSounds(SKIRLANE_CONTENT_DIR, again);
    ASSERT_EQ(second.size(), baked_->size());
    // Files are compared by position, so the second bake must also return its paths in the same
    // order. Comparing inside EXPECT_TRUE keeps a failure to the file name instead of a dump of
    // the bytes.
    for (std::size_t i = 0; i < second.size(); ++i)
        EXPECT_TRUE(Bytes(second[i]) == Bytes((*baked_)[i])) << second[i].filename();
}

} // namespace
