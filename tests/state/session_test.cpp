/*
 * Runs the match simulation under the platform's session for three local ticks. Join data for
 * player 0 is handed over before the first step, and the verified frame is then checked for its
 * number, the player's record and the random state.
 */
#include "platform/kit/session/session.h"
#include "sim/state/match_simulation.h"
#include "test_frame.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(MatchSession, RunsTheMatchUnderTheKitsSession) {
    testing::TestSession game;
    MatchSimulation simulation(game.session, game.config, nullptr);
    kit::SessionStart start;
    start.Mode = kit::SessionMode::Local;
    start.Config = game.session;
    start.MatchConfig = RuntimeConfig::ToByteArray(*game.config);
    start.LocalPlayers = {0};
    kit::Session session(simulation, start);

    int created = 0;
    // The callback refers to the counter, which is declared first and so outlives the
    // subscription.
    auto subscription =
        EventCharacterCreated::OnRaised.Subscribe([&created](const EventCharacterCreated&) { ++created; });
    RuntimePlayer player;
    player.name = "local";
    session.SetPlayerData(0, RuntimePlayer::ToByteArray(player));
    for (int i = 0; i < 3; ++i) session.Step();

    ASSERT_FALSE(session.Ended()) << session.Failure();
    auto& verified = dynamic_cast<Frame&>(session.Verified());
    EXPECT_EQ(verified.Number, 3);
    ASSERT_NE(verified.GetPlayerData(0), nullptr);
    EXPECT_EQ(verified.GetPlayerData(0)->name, "local");
    const std::uint64_t stepped = verified.Global()->Rand.xx;
    EXPECT_NE(stepped, 0u) << "seeded at the start and stepped every tick";
    EXPECT_EQ(created, 0);
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(game.errors.empty()) << game.errors.front();
}

} // namespace
} // namespace sim
