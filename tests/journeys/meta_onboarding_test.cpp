#include "tests/journeys/journey_fixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Where the in-match menu puts its buttons in a 1280 x 720 window.
constexpr int MenuX = 60, MenuY = 180;
constexpr int LeaveMatchX = 640, LeaveMatchY = 430;

struct NewPlayer : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server =
        std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
};

// A fresh profile is taken straight into the walkthrough match, before the lobby. Leaving it early earns
// nothing, so the walkthrough comes back, and a restart of the game resumes at the same step.
TEST_F(NewPlayer, TheWalkthroughComesFirstAndStaysUntilItIsPlayedOut) {
    {
        journey::Game ada(folder.Path(), "ada", *server);
        ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 40s));
        EXPECT_EQ(ada.Count("Show Lobby"), 0);
        // The menu button takes presses once the match's first frames are drawn: press until it opens.
        bool opened = false;
        for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
            ada.Click(MenuX, MenuY);
            opened = ada.WaitFor("Show InGameMenu", 2s);
        }
        ASSERT_TRUE(opened);
        ada.Click(LeaveMatchX, LeaveMatchY);
        ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 30s, 2));
        EXPECT_EQ(ada.Count("Show Lobby"), 0);
        ada.Kill();
    }
    // The same profile and log: its third match is the walkthrough again.
    journey::Game again(folder.Path(), "ada", *server);
    ASSERT_TRUE(again.WaitFor("Loaded scene Match", 40s, 3));
    EXPECT_EQ(again.Count("Show Lobby"), 0);
}

} // namespace
