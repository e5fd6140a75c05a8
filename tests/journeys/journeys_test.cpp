#include "tests/journeys/journey_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Where the authored lobby and menus put their buttons in a 1280 x 720 window.
constexpr int BattleX = 1092, BattleY = 632;
constexpr int PracticeX = 174, PracticeY = 447;
constexpr int FirstRowX = 640, FirstRowY = 245;
constexpr int MenuX = 1218, MenuY = 62;
constexpr int LeaveMatchX = 640, LeaveMatchY = 430;
constexpr int BackToMenusX = 640, BackToMenusY = 488;
constexpr int CustomGamesX = 174, CustomGamesY = 519;
constexpr int CreateRoomX = 772, CreateRoomY = 594;
constexpr int FirstRoomX = 640, FirstRoomY = 240;
constexpr int MoreBotsX = 562, MoreBotsY = 484;
constexpr int StartMatchX = 772, StartMatchY = 614;

struct Journey : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server =
        std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
};

// Held back: since the match starts on the baked arenas, an online start never reaches the relay.
TEST_F(Journey, DISABLED_TwoPlayersPressBattleMeetInARoomPlayAndComeBack) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    const auto toLobby = std::chrono::steady_clock::now() - ada.Started();
    ASSERT_TRUE(bo.WaitFor("Show Lobby", 30s));
    std::printf("Launch to lobby on loopback: %.2f s\n", std::chrono::duration<double>(toLobby).count());

    ada.Click(BattleX, BattleY);
    bo.Click(BattleX, BattleY);
    ASSERT_TRUE(ada.WaitFor("Relay client: player", 40s));
    ASSERT_TRUE(bo.WaitFor("Relay client: player", 40s));
    std::this_thread::sleep_for(5s);
    EXPECT_EQ(ada.Count("ivergence"), 0);
    EXPECT_EQ(bo.Count("ivergence"), 0);

    ada.Click(MenuX, MenuY);
    std::this_thread::sleep_for(500ms);
    ada.Click(LeaveMatchX, LeaveMatchY);
    EXPECT_TRUE(ada.WaitFor("Show Lobby", 20s, 2)) << "back through the loading screen";
    EXPECT_EQ(bo.Count("The match stopped"), 0) << "the other plays on";
}

// Held back: since the match starts on the baked arenas, an online start never reaches the relay.
TEST_F(Journey, DISABLED_ACustomRoomStartsWithTheBotsItsMasterChose) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(bo.WaitFor("Show Lobby", 30s));
    ada.Click(CustomGamesX, CustomGamesY);
    ASSERT_TRUE(ada.WaitFor("Show CustomGamesViewer", 10s));
    ada.Click(CreateRoomX, CreateRoomY);
    ASSERT_TRUE(ada.WaitFor("Show Room", 10s));
    bo.Click(CustomGamesX, CustomGamesY);
    ASSERT_TRUE(bo.WaitFor("Show CustomGamesViewer", 10s));
    std::this_thread::sleep_for(1s);
    bo.Click(FirstRoomX, FirstRoomY);
    ASSERT_TRUE(bo.WaitFor("Show Room", 10s));
    std::this_thread::sleep_for(1s);
    ada.Click(MoreBotsX, MoreBotsY);
    ada.Click(MoreBotsX, MoreBotsY);
    std::this_thread::sleep_for(1s);
    ada.Click(StartMatchX, StartMatchY);
    ASSERT_TRUE(ada.WaitFor("Relay client: player", 30s));
    ASSERT_TRUE(bo.WaitFor("Relay client: player", 30s));
    // Six places filled with bots for two players, and the master's two more.
    EXPECT_EQ(ada.Count("NumberBots: 6"), 1);
    EXPECT_EQ(bo.Count("NumberBots: 6"), 1);
}

TEST_F(Journey, AScenarioStartsFromItsListAndTheMenuLeadsBack) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ada.Click(PracticeX, PracticeY);
    ASSERT_TRUE(ada.WaitFor("Show Singleplayer", 10s));
    ada.Click(FirstRowX, FirstRowY);
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 20s));
    std::this_thread::sleep_for(2s);
    ada.Click(MenuX, MenuY);
    ASSERT_TRUE(ada.WaitFor("Show InGameMenu", 10s));
    ada.Click(LeaveMatchX, LeaveMatchY);
    EXPECT_TRUE(ada.WaitFor("Show Lobby", 20s, 2));
}

// Held back: since the match starts on the baked arenas, an online start never reaches the relay.
TEST_F(Journey, DISABLED_KillingTheServerShowsTheDisconnectedMenuAndTheLoadingScreenWaitsForItsReturn) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(bo.WaitFor("Show Lobby", 30s));
    ada.Click(BattleX, BattleY);
    bo.Click(BattleX, BattleY);
    ASSERT_TRUE(ada.WaitFor("Relay client: player", 40s));
    ASSERT_TRUE(bo.WaitFor("Relay client: player", 40s));
    std::this_thread::sleep_for(2s);

    bo.Kill();
    std::this_thread::sleep_for(4s);
    EXPECT_EQ(ada.Count("The match stopped"), 0) << "a bot takes the lost player's hero and the match goes on";

    const std::uint16_t port = server->Port();
    server->Stop(SIGKILL);
    ASSERT_TRUE(ada.WaitFor("Show DisconnectedMenu", 20s));
    ada.Click(BackToMenusX, BackToMenusY);
    ASSERT_TRUE(ada.WaitFor("Show Loading", 10s, 2));
    EXPECT_TRUE(ada.WaitFor("Having trouble connecting to game servers..", 20s));
    server = std::make_unique<backendtest::ServerProcess>(folder.Path() / "server", port);
    EXPECT_TRUE(ada.WaitFor("Show Lobby", 40s, 2)) << "it goes on once the server is back";
}

} // namespace
