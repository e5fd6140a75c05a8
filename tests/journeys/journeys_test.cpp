#include "tests/journeys/impaired_link.h"
#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/meta_server_folder.h"
#include "tests/journeys/wait_limit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Where the authored lobby and menus put their buttons in a 1280 x 720 window.
constexpr int BattleX = 1092, BattleY = 632;
constexpr int PracticeX = 174, PracticeY = 447;
constexpr int FirstRowX = 640, FirstRowY = 245;
constexpr int MenuX = 1224, MenuY = 50;
constexpr int LeaveMatchX = 640, LeaveMatchY = 430;
constexpr int BackToMenusX = 640, BackToMenusY = 488;
constexpr int CustomGamesX = 174, CustomGamesY = 519;
constexpr int CreateRoomX = 772, CreateRoomY = 594;
constexpr int FirstRoomX = 640, FirstRoomY = 240;
constexpr int MapListX = 398, MapListY = 196, HarbourY = 320;
constexpr int ModeListX = 398, ModeListY = 300, LastManStandingY = 484;
constexpr int FewerBotsX = 234, FewerBotsY = 484;
constexpr int MoreBotsX = 562, MoreBotsY = 484;
constexpr int StartMatchX = 772, StartMatchY = 614;

// A whole match takes minutes of play; on a loaded machine the game runs slower, never faster.
constexpr auto WholeMatch = 360s;

/// The matchmaker's remote configuration for the journeys: the shortest of the modes, on one arena.
void WriteQuickMatchConfiguration(const std::filesystem::path& folder) {
    journey::WriteRemoteConfiguration(folder, R"("matchmakingModeNames": "[\"last-man-standing\"]",
  "matchmakingFillBots": "4",
  "fillRoomsWithBotsUntilThisManyPlayers": "4",
  "matchmakingMinTime": "8",
  "matchmakingMaxTime": "14")");
}

struct Journey : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server = StartServer();

    /// A failed journey keeps the games' logs, under the temporary folder, named for the test.
    void TearDown() override {
        if (!HasFailure()) return;
        const auto kept =
            journey::KeepLogs(folder.Path(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::printf("The games' logs are kept in %s\n", kept.c_str());
    }

    std::unique_ptr<backendtest::ServerProcess> StartServer() {
        WriteQuickMatchConfiguration(folder.Path() / "server");
        return std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
    }
};

/// Both games start a match through the relay.
void MeetInAMatch(const journey::Game& ada, const journey::Game& bo) {
    ASSERT_TRUE(ada.WaitFor("Relay client: player", 60s));
    ASSERT_TRUE(bo.WaitFor("Relay client: player", 60s));
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 30s));
    ASSERT_TRUE(bo.WaitFor("Loaded scene Match", 30s));
}

/// Both reach the lobby within `lobbyWait`, press battle and start a match through the relay.
void BattleTogether(const journey::Game& ada, const journey::Game& bo, std::chrono::seconds lobbyWait = 30s) {
    ASSERT_TRUE(ada.WaitFor("Show Lobby", lobbyWait));
    ASSERT_TRUE(bo.WaitFor("Show Lobby", lobbyWait));
    ada.Click(BattleX, BattleY);
    bo.Click(BattleX, BattleY);
    MeetInAMatch(ada, bo);
}

/// Once the match runs, both players steer their own heroes: a bot takes a hero only from a player who is gone.
void EachSteersItsOwnHero(const journey::Game& ada, const journey::Game& bo) {
    ASSERT_TRUE(ada.WaitFor("Verified tick ", 60s));
    ASSERT_TRUE(bo.WaitFor("Verified tick ", 60s));
    EXPECT_EQ(ada.Count("A bot takes over the hero of player"), 0);
    EXPECT_EQ(bo.Count("A bot takes over the hero of player"), 0);
}

/// Both play the match to its end, agree on every verified checksum that both logged, and see the results.
void PlayToTheEndAndComeBack(const journey::Game& ada, const journey::Game& bo) {
    EXPECT_TRUE(ada.WaitFor("Track event: game_end", WholeMatch)) << "the match ends";
    EXPECT_TRUE(bo.WaitFor("Track event: game_end", 60s));
    // A match that filled its end-of-match records goes on to the results, then rank and rewards screens.
    EXPECT_TRUE(ada.WaitFor("Show EndGameScreen", 60s)) << "on to the results";
    EXPECT_TRUE(bo.WaitFor("Show EndGameScreen", 60s));
    EXPECT_EQ(ada.Count("ivergence"), 0);
    EXPECT_EQ(bo.Count("ivergence"), 0);
    EXPECT_EQ(ada.Count("The match stopped"), 0);
    const auto ours = ada.Checksums(), theirs = bo.Checksums();
    int compared = 0;
    for (const auto& [tick, checksum] : ours) {
        const auto other = theirs.find(tick);
        if (other == theirs.end()) continue;
        EXPECT_EQ(checksum, other->second) << "tick " << tick;
        ++compared;
    }
    EXPECT_GE(compared, 3) << "the match ran long enough to compare";
}

TEST_F(Journey, TwoPlayersPressBattleMeetInARoomPlayToTheEndAndComeBack) {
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
    MeetInAMatch(ada, bo);
    // The game's start and its first round both report the match's set-up.
    EXPECT_GE(ada.Count("Mode: \"last-man-standing\""), 1) << "the matchmaker's mode";
    EachSteersItsOwnHero(ada, bo);
    PlayToTheEndAndComeBack(ada, bo);
}

TEST_F(Journey, ACustomRoomPlaysTheModeMapAndBotsItsMasterChose) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(bo.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(ada.ClickUntil(CustomGamesX, CustomGamesY, "Show CustomGamesViewer", 20s));
    ASSERT_TRUE(ada.ClickUntil(CreateRoomX, CreateRoomY, "Show Room", 20s));
    ASSERT_TRUE(bo.ClickUntil(CustomGamesX, CustomGamesY, "Show CustomGamesViewer", 20s));
    ASSERT_TRUE(bo.ClickUntil(FirstRoomX, FirstRoomY, "Show Room", 30s)) << "the room shows in the list";

    // The master's choices: a map, a mode, and three bots (down to none first, whatever the room offered). The
    // pauses only pace the pointer so that each list is open before it is picked from, and so that two clicks never
    // land in one frame of a game that a busy machine slows to a few frames a second; what was chosen is checked
    // at the start.
    const auto pace = [step = journey::Stretched(300ms)] { std::this_thread::sleep_for(step); };
    for (const auto [x, y] :
         {std::pair{MapListX, MapListY}, {MapListX, HarbourY}, {ModeListX, ModeListY}, {ModeListX, LastManStandingY}}) {
        ada.Click(x, y);
        pace();
    }
    for (int i = 0; i < 8; ++i) {
        ada.Click(FewerBotsX, FewerBotsY);
        pace();
    }
    for (int i = 0; i < 3; ++i) {
        ada.Click(MoreBotsX, MoreBotsY);
        pace();
    }
    ada.Click(StartMatchX, StartMatchY);
    MeetInAMatch(ada, bo);
    for (const journey::Game* game : {&ada, &bo}) {
        EXPECT_GE(game->Count("Map: \"harbour\""), 1);
        EXPECT_GE(game->Count("Mode: \"last-man-standing\""), 1);
        EXPECT_GE(game->Count("NumberBots: 3"), 1);
    }
    EachSteersItsOwnHero(ada, bo);
    PlayToTheEndAndComeBack(ada, bo);
}

TEST_F(Journey, AScenarioStartsFromItsListAndTheMenuLeadsBack) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    ASSERT_TRUE(ada.WaitFor("Show Lobby", 30s));
    ASSERT_TRUE(ada.ClickUntil(PracticeX, PracticeY, "Show Singleplayer", 20s));
    ada.Click(FirstRowX, FirstRowY);
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 20s));
    ASSERT_TRUE(ada.ClickUntil(MenuX, MenuY, "Show InGameMenu", 20s));
    ada.Click(LeaveMatchX, LeaveMatchY);
    EXPECT_TRUE(ada.WaitFor("Show Lobby", 20s, 2));
}

TEST_F(Journey, AFrozenPlayerGetsItsHeroBackFromTheBotAndPlaysTheMatchToItsEnd) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_NO_FATAL_FAILURE(BattleTogether(ada, bo));
    // A match lasts little more than a minute: the freezes begin as soon as both play, whatever the machine's load.
    std::this_thread::sleep_for(3s);

    // Stopped as a phone is while its player takes a call, every thread of bo stands still; the relay keeps its
    // place, and a bot steers its hero meanwhile. Running again, bo catches up and steers its own hero again.
    for (const auto held : {10s, 45s}) {
        const int taken = ada.Count("A bot takes over the hero of player");
        const int given = ada.Count("has its hero back"), own = bo.Count("has its hero back");
        bo.Freeze(held);
        EXPECT_TRUE(ada.WaitFor("A bot takes over the hero of player", 10s, taken + 1)) << held.count() << " s";
        EXPECT_TRUE(ada.WaitFor("has its hero back", 60s, given + 1)) << "the bot gives the hero back";
        EXPECT_TRUE(bo.WaitFor("has its hero back", 60s, own + 1)) << "bo's own frames say the hero is bo's again";
        EXPECT_EQ(bo.Count("The match's link to the relay ended"), 0);
    }
    EXPECT_EQ(ada.Count("A bot takes over the hero of player"), 2) << "only bo's hero, once each time";
    PlayToTheEndAndComeBack(ada, bo);
    EXPECT_EQ(bo.Count("Show DisconnectedMenu"), 0);
}

TEST_F(Journey, APlayerFrozenPastTheGraceLosesTheMatchAndTheDisconnectedMenuLeadsItToTheLobby) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_NO_FATAL_FAILURE(BattleTogether(ada, bo));
    // The freeze starts once both players play, whatever the machine's load.
    EachSteersItsOwnHero(ada, bo);

    // Stopped for longer than the relay keeps a silent player's place, bo is dropped while a bot steers its hero;
    // running again, it learns so and loses the match's connection, and the disconnected menu takes it back.
    bo.Freeze(90s);
    EXPECT_GE(ada.Count("A bot takes over the hero of player"), 1) << "a bot takes the silent player's hero";
    EXPECT_EQ(ada.Count("has its hero back"), 0) << "and keeps it";
    EXPECT_TRUE(bo.WaitFor("The match's link to the relay ended", 30s));
    EXPECT_TRUE(bo.WaitFor("Show DisconnectedMenu", 30s));
    EXPECT_TRUE(bo.ClickUntil(BackToMenusX, BackToMenusY, "Show Loading", 20s));
    EXPECT_TRUE(bo.WaitFor("Show Lobby", 60s, 2)) << "the disconnected menu's button leads to the lobby";
}

TEST_F(Journey, ALostPlayersHeroGoesToABotAndKillingTheServerShowsTheDisconnectedMenuUntilItIsBack) {
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server);
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server);
    ASSERT_NO_FATAL_FAILURE(BattleTogether(ada, bo));
    ASSERT_TRUE(ada.WaitFor("Verified tick ", 60s)) << "the match runs";
    EachSteersItsOwnHero(ada, bo);

    // A player whose game is gone falls silent: the relay marks it absent, and a bot steers its hero.
    bo.Kill();
    EXPECT_TRUE(ada.WaitFor("A bot takes over the hero of player", 60s)) << "a bot takes the lost player's hero";
    const int before = ada.Count("Verified tick ");
    EXPECT_TRUE(ada.WaitFor("Verified tick ", 60s, before + 1)) << "and the match goes on";
    EXPECT_EQ(ada.Count("The match stopped"), 0);
    EXPECT_EQ(ada.Count("ivergence"), 0);

    const std::uint16_t port = server->Port();
    server->Stop(SIGKILL);
    ASSERT_TRUE(ada.WaitFor("Show DisconnectedMenu", 30s));
    ASSERT_TRUE(ada.ClickUntil(BackToMenusX, BackToMenusY, "Show Loading", 20s));
    EXPECT_TRUE(ada.WaitFor("Having trouble connecting to game servers..", 30s));
    server = std::make_unique<backendtest::ServerProcess>(folder.Path() / "server", port);
    EXPECT_TRUE(ada.WaitFor("Show Lobby", 60s, 2)) << "it goes on once the server is back";
}

TEST_F(Journey, AMatchOverALaggyLossyNetworkEndsInAgreementAndShowsTheBadNetworkIcon) {
    // Every byte waits 150 ms each way, and one datagram in twenty is lost either way.
    const journey::ImpairedLink link("127.0.0.2", "127.0.0.1", {server->Port()}, {server->RelayPort()}, {150ms, 0.05});
    journey::FinishOnboarding(folder.Path(), "ada", *server);
    journey::Game ada(folder.Path(), "ada", *server, "127.0.0.2");
    journey::FinishOnboarding(folder.Path(), "bo", *server);
    journey::Game bo(folder.Path(), "bo", *server, "127.0.0.2");
    ASSERT_NO_FATAL_FAILURE(BattleTogether(ada, bo, 60s));
    EXPECT_TRUE(ada.WaitFor("Bad network: a round trip of", 60s)) << "the icon shows above the authored 250 ms";
    EXPECT_TRUE(bo.WaitFor("Bad network: a round trip of", 60s));
    PlayToTheEndAndComeBack(ada, bo);
    EXPECT_GT(link.Dropped(), 0u) << "the link did lose datagrams";
}

} // namespace
