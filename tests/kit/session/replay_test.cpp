/*
 * Records local sessions of the test game and checks that the recording can be read, played back
 * and compared with the checksums of the live run. Playback simulates the recorded inputs again,
 * so changed inputs show up as divergences, while damage to the file's bytes must already fail in
 * Read with a ReplayError. The last test covers the writer's own check of tick order.
 */
#include "platform/kit/log.h"
#include "platform/kit/session/replay.h"
#include "tests/kit/session/session_harness.h"
#include "tests/kit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using kit::testing::LocalRun;
using kit::testing::PlayReplay;

TEST(Replay, PlaysBackEveryChecksumOfTheRecording) {
    LocalRun run(4);
    run.session->SetPlayerData(2, {9, 8, 7});
    run.Steps(120);
    // Join data lands in the next tick simulated. After 120 steps that is tick 121, found at
    // Ticks[120] because ticks count from 1 and the vector from 0.
    run.session->SetPlayerData(0, std::vector<std::uint8_t>(1024, 1));
    run.Steps(120);
    const auto file = run.session->Recording()->Bytes();

    const auto parsed = kit::Replay::Read(file);
    EXPECT_EQ(parsed.Header.MatchConfig, (std::vector<std::uint8_t>{1, 2, 3}));
    ASSERT_EQ(parsed.Ticks.size(), 240u);
    EXPECT_TRUE(parsed.Ticks[0].PlayerData[2]);
    EXPECT_TRUE(parsed.Ticks[120].PlayerData[0]);

    std::vector<kit::Divergence> divergences;
    EXPECT_EQ(PlayReplay(file, &divergences), run.checksums);
    EXPECT_TRUE(divergences.empty());
}

TEST(Replay, ReportsTheTickWhereAPlaybackDiverges) {
    LocalRun run(2);
    run.Steps(60);
    auto replay = std::make_shared<kit::Replay>(kit::Replay::Read(run.session->Recording()->Bytes()));
    // Changes one input bit after Read has accepted the file, so only the simulation can notice.
    // Ticks[29] holds tick 30, the first divergence expected below.
    replay->Ticks[29].Inputs[1].Bytes[4] ^= 0x40;
    int errors = 0;
    kit::ScopedLogSink sink([&](kit::LogLevel level, std::string_view) { errors += level == kit::LogLevel::Error; });
    kit::testing::TestGame game(2);
    kit::Session session(game, kit::SessionStart::ForReplay(replay));
    while (!session.Ended()) session.Step();
    ASSERT_FALSE(session.Divergences().empty());
    EXPECT_EQ(session.Divergences().front().Tick, 30);
    EXPECT_EQ(session.Divergences().front().Player, -1);
    EXPECT_EQ(errors, static_cast<int>(session.Divergences().size()));
    EXPECT_TRUE(session.Failure().empty());
}

TEST(Replay, DamagedFilesGiveClearErrors) {
    LocalRun run(2);
    run.Steps(30);
    const auto good = run.session->Recording()->Bytes();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        const char* error;
    };
    auto flipped = good;
    flipped[good.size() - 5] ^= 1;
    auto version = good;
    version[4] = 9;
    // Six bytes are enough to be recognised as a replay but end before the header, which gives a
    // different error from a file cut inside a block.
    auto headerOnly = std::vector<std::uint8_t>(good.begin(), good.begin() + 6);
    const Case cases[] = {
        {"empty", {}, "replay: not a replay file"},
        {"foreign", {'P', 'K', 3, 4, 0, 0, 0}, "replay: not a replay file"},
        {"version", version, "replay: format version 9 is not supported"},
        {"cut short", {good.begin(), good.end() - 1}, "replay: file ends inside the block at byte"},
        {"flipped bit", flipped, "is damaged"},
        {"no header", headerOnly, "replay: the file has no header"},
    };
    for (const auto& c : cases) {
        try {
            (void)kit::Replay::Read(c.file);
            ADD_FAILURE() << c.name << " was read";
        } catch (const kit::ReplayError& e) {
            // Looks for a part of the message, since some messages continue with details such as a
            // byte position.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(Replay, EveryFlippedBitOrCutIsAReplayError) {
    LocalRun run(3);
    run.Steps(40);
    const auto good = run.session->Recording()->Bytes();
    // Steps of 3 keep the run short and still reach every bit position, as at % 8 goes 0, 3, 6, 1,
    // 4, 7, 2, 5. The cuts run from the empty file up to lengths below the full size.
    for (std::size_t at = 0; at < good.size(); at += 3) {
        auto flipped = good;
        flipped[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
        EXPECT_THROW((void)kit::Replay::Read(flipped), kit::ReplayError) << at;
        EXPECT_THROW((void)kit::Replay::Read(std::span(good).first(at)), kit::ReplayError) << at;
    }
}

TEST(Replay, SurvivesTheFileSystem) {
    LocalRun run(3);
    run.Steps(50);
    const kittest::TempFolder folder;
    const auto path = folder.Path() / "replay.skrl";
    run.session->Recording()->WriteFile(path.string());
    const auto read = kit::Replay::ReadFile(path.string());
    // Removed before the checks, so the loaded replay must stand without its file and the second
    // ReadFile meets a missing one.
    std::filesystem::remove(path);
    EXPECT_EQ(read.Ticks.size(), 50u);
    EXPECT_EQ(read.Checksums, run.checksums);
    EXPECT_THROW((void)kit::Replay::ReadFile(path.string()), kit::ReplayError);
}

TEST(ReplayWriter, RefusesTicksOutOfOrder) {
    kit::ReplayWriter writer({});
    kit::TickInputs tick;
    // Tick 1 was never added, so starting at 2 leaves a gap.
    tick.Tick = 2;
    EXPECT_THROW(writer.AddTick(tick), std::invalid_argument);
}

} // namespace
