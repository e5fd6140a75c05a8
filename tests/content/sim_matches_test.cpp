// Whole bot matches of the real content through the skirlane-sim program: a sample of every mode, verified
// against rollbacks and a midway snapshot, recorded and replayed, and played between peers over a rough network.

#include "tests/kit/temp_folder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
};

/// Runs the program with the words, standard error folded into the output.
Outcome Sim(const std::string& words) {
    const std::string command =
        std::string(SKIRLANE_SIM) + " --content " + SKIRLANE_BAKED_CONTENT + " " + words + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) outcome.out += buffer.data();
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

/// The first line of the output that is a JSON object.
boost::json::object Report(const Outcome& outcome) {
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') return boost::json::parse(line).as_object();
    ADD_FAILURE() << "no report in: " << outcome.out;
    return {};
}

/// The first map of `list` that plays the mode.
std::string MapFor(const std::string& mode) {
    std::istringstream lines(Sim("list").out);
    for (std::string m, map; lines >> m >> map;)
        if (m == mode) return map;
    return {};
}

/// The online modes, which every arena plays.
constexpr std::array<const char*, 5> OnlineModes = {"Deathmatch", "TeamDeathmatch", "LastManStanding",
                                                    "LastTeamStanding", "BombDefusal"};

TEST(SimMatches, ListNamesEveryModeWithAMap) {
    const Outcome list = Sim("list");
    ASSERT_EQ(list.status, 0) << list.out;
    std::set<std::string> modes;
    std::istringstream lines(list.out);
    for (std::string mode, map; lines >> mode >> map;) modes.insert(mode);
    for (const char* mode : OnlineModes) EXPECT_TRUE(modes.count(mode)) << mode << " has no map";
}

/// A bot match of the mode on its first map; a failed run is reported with its output.
boost::json::object RunMatch(const std::string& mode, const std::string& words) {
    const std::string map = MapFor(mode);
    EXPECT_FALSE(map.empty()) << mode;
    const Outcome run = Sim("run --mode " + mode + " --map " + map + " " + words);
    EXPECT_EQ(run.status, 0) << mode << " " << words << ": " << run.out;
    return Report(run);
}

/// One match per mode and case, so that a parallel run plays the modes side by side.
class SimMatch : public testing::TestWithParam<std::string> {};

// Whole matches: each mode ends by its own rules, cleanly, and what the mode is about really happens in play.
// The long sweep over seeds, arenas and bot counts runs in CI through the program itself.
TEST_P(SimMatch, EndsByItsRulesCleanly) {
    const std::string& mode = GetParam();
    const auto report = RunMatch(mode, "--seed 1 --bots 6");
    EXPECT_TRUE(report.at("ended").as_bool());
    EXPECT_LE(report.at("ticks").as_int64(), 15 * 60 * 60);
    EXPECT_EQ(report.at("errors").as_int64(), 0);
    EXPECT_EQ(report.at("fullTableWarnings").as_int64(), 0);
    EXPECT_GT(report.at("kills").as_int64(), 0);
    if (mode == "LastTeamStanding") EXPECT_GT(report.at("revives").as_int64(), 0);
    if (mode == "BombDefusal") EXPECT_GT(report.at("plants").as_int64(), 0);
}

// The first minute of every mode, mispredicted and rolled back all along and continued from a midway snapshot.
TEST_P(SimMatch, SurvivesVerification) {
    const auto report = RunMatch(GetParam(), "--seed 2 --bots 6 --minutes 1 --verify");
    EXPECT_EQ(report.at("errors").as_int64(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, SimMatch,
                         testing::Values("Deathmatch", "TeamDeathmatch", "LastManStanding", "LastTeamStanding",
                                         "BombDefusal", "Singleplayer"),
                         [](const auto& info) { return info.param; });

TEST(SimMatches, TheSameMatchGivesTheSameChecksumAndItsRecordingReplays) {
    const std::string map = MapFor("Deathmatch");
    const kittest::TempFolder folder;
    const std::string recording = (folder.Path() / "deathmatch.rec").string();
    const Outcome first = Sim("run --mode Deathmatch --map " + map + " --seed 7 --minutes 2 --record " + recording);
    const Outcome second = Sim("run --mode Deathmatch --map " + map + " --seed 7 --minutes 2");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(Report(first).at("checksum"), Report(second).at("checksum"));

    const Outcome replay = Sim("replay " + recording);
    EXPECT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(Report(replay).at("checksum"), Report(first).at("checksum"));

    std::fstream file(recording, std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(40);
    const char byte = static_cast<char>(file.get());
    file.seekp(40);
    file.put(static_cast<char>(byte ^ 0x5a));
    file.close();
    const Outcome damaged = Sim("replay " + recording);
    EXPECT_NE(damaged.status, 0);
    EXPECT_NE(damaged.out.find("damaged recording"), std::string::npos) << damaged.out;
}

TEST(SimMatches, PeersOverARoughNetworkStayInStep) {
    const std::string map = MapFor("TeamDeathmatch");
    const Outcome peers =
        Sim("peers --mode TeamDeathmatch --map " + map + " --seed 3 --players 3 --latency 120 --loss 5 --minutes 1");
    EXPECT_EQ(peers.status, 0) << peers.out;
    const auto report = Report(peers);
    EXPECT_EQ(report.at("desyncs").as_int64(), 0);
    EXPECT_GT(report.at("ticks").as_int64(), 30 * 60);
    EXPECT_GT(report.at("bytesPerSecond").as_int64(), 0);
    EXPECT_GT(report.at("processorMicrosecondsPerTickPerPeer").as_int64(), 0);
    // Each peer verifies every tick and predicts it at least once; the rough network makes it roll back too.
    EXPECT_GT(report.at("simulatedPerTick").to_number<double>(), 2.0);
}

TEST(SimMatches, BadCommandLinesGetOneLineAndAFailure) {
    for (const char* words : {"", "dance", "run --mode Deathmatch", "run --mode Nope --map x --seed 1",
                              "run --mode Deathmatch --map nowhere --seed 1", "run --seed x", "replay"}) {
        const Outcome outcome = Sim(words);
        EXPECT_NE(outcome.status, 0) << words;
        EXPECT_EQ(std::count(outcome.out.begin(), outcome.out.end(), '\n'), 1) << words << ": " << outcome.out;
    }
}

} // namespace
