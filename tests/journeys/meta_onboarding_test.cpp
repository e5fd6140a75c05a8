#include "tests/journeys/journey_fixture.h"
#include "tests/journeys/meta_server_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Where the in-match menu puts its buttons in a 1280 x 720 window.
constexpr int MenuX = 1224, MenuY = 50;
constexpr int LeaveMatchX = 640, LeaveMatchY = 430;
// Where the hero walks in turn to sweep a tutorial yard: up, left, down, right of the screen's middle.
constexpr std::pair<int, int> Sweep[] = {{640, 80}, {200, 360}, {640, 650}, {1080, 360}};
// The lobby, its onboarding panels and the user-name prompt.
constexpr int KeepNameX = 640, KeepNameY = 490;
constexpr int OnboardingButtonX = 640, OnboardingButtonY = 160;
constexpr int LevelUpOkX = 640, LevelUpOkY = 498;
constexpr int BattleX = 1092, BattleY = 632;
constexpr int VictoryRoadX = 174, VictoryRoadY = 590;
constexpr int FreeBoxX = 1092, FreeBoxY = 525;
constexpr int OpenBoxX = 1092, OpenBoxY = 445;
// The victory road, its reveal screens and the hero page.
constexpr int FirstCardX = 175, FirstCardY = 395;
constexpr int SecondCardX = 424, SecondCardY = 395;
constexpr int RevealOkX = 640, RevealOkY = 530;
constexpr int HeroRevealOkX = 922, HeroRevealOkY = 586;
constexpr int RoadBackX = 48, RoadBackY = 36;
constexpr int PickCardButtonX = 872, PickCardButtonY = 37;
constexpr int AbilitiesY = 478;
constexpr int AbilityX[] = {588, 706, 824, 942};
constexpr int SelectHeroX = 1095, SelectHeroY = 640;
// The end-of-match screens.
constexpr int ResultsNextX = 640, ResultsNextY = 642;
constexpr int RankDoneX = 640, RankDoneY = 588;
constexpr int RewardsDoneX = 770, RewardsDoneY = 598;

struct NewPlayer : ::testing::Test {
    backendtest::TempDir folder;
    std::unique_ptr<backendtest::ServerProcess> server = StartServer();

    std::unique_ptr<backendtest::ServerProcess> StartServer() {
        journey::WriteTeamMatchServerFolder(folder.Path() / "server");
        return std::make_unique<backendtest::ServerProcess>(folder.Path() / "server");
    }

    /// A failed journey keeps the game's log, under the temporary folder, named for the test.
    void TearDown() override {
        if (!HasFailure()) return;
        journey::KeepLogs(folder.Path(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
};

/// How often `text` stands in the file `log`.
int CountIn(const std::filesystem::path& log, const std::string& text) {
    std::ifstream file(log);
    const std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int count = 0;
    for (auto at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) ++count;
    return count;
}

/// Presses at `x`, `y` until the log holds `text` once more than now.
void Press(const journey::Game& game, int x, int y, const std::string& text, std::chrono::seconds limit = 20s) {
    ASSERT_TRUE(game.ClickUntil(x, y, text, limit)) << "pressing " << x << ", " << y << " for " << text;
}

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

/// Plays the `nth` tutorial match of the log to its end. Its objective shows once the hero is in play; the hero
/// sweeps the yard, casting as it goes, until it knocks the bots out or they knock it out: either ends the match
/// as played.
void PlayOut(const journey::Game& ada, int nth) {
    ASSERT_TRUE(ada.WaitFor("Tutorial objective 0 of ", 60s, nth));
    bool ended = false;
    for (int walk = 0; walk < 16 && !ended; ++walk) {
        const auto [x, y] = Sweep[walk % std::size(Sweep)];
        ada.Hold(x, y, 2500ms);
        for (const char* key : {"w", "e", "q", "w", "e"}) ada.Press(key);
        ended = ada.WaitFor("Track event: tutorial_end", 15s, nth);
    }
    ASSERT_TRUE(ended) << "tutorial match " << nth << " ends";
    // It ends on its banner, won or lost, before the menu comes back.
    EXPECT_TRUE(ada.WaitFor("Match result: ", 5s, nth)) << "tutorial match " << nth << " shows its result";
}

/// The walkthrough and the practice match: the player walks up to the bots and is knocked out, which ends
/// each of them as played out.
void PlayTheTwoTutorials(const journey::Game& ada) {
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 40s));
    PlayOut(ada, 1);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(ada.WaitFor("Send rpc set_onboarding_state {\"field\":\"controlsLearned\",\"value\":true}", 30s));

    // The lobby asks for a name first; the one the game chose is kept.
    ASSERT_TRUE(ada.WaitFor("Track event: username_overlay_opened", 30s));
    EXPECT_EQ(ada.Count("Loaded scene Match"), 1);
    Press(ada, KeepNameX, KeepNameY, "Track event: username_set");

    // Then the practice match, from the panel that invites to it.
    Press(ada, OnboardingButtonX, OnboardingButtonY, "Loaded scene Match");
    PlayOut(ada, 2);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(ada.WaitFor("Send rpc set_onboarding_state {\"field\":\"practiceGameComplete\",\"value\":true}", 30s));
}

/// The hero tutorial: the victory road's first reward, the hero list, the hero's page and its abilities.
void TakeTheFirstHero(const journey::Game& ada) {
    // The two tutorials' medals unlock the first reward, and their experience the second level.
    ASSERT_TRUE(ada.WaitFor("Show LevelUpPopup", 30s));
    Press(ada, LevelUpOkX, LevelUpOkY, "Hide LevelUpPopup");
    ASSERT_TRUE(ada.WaitFor("RookieTutorial: State updated: OpenVictoryRoad", 10s));
    Press(ada, OnboardingButtonX, OnboardingButtonY, "RookieTutorial: State updated: CollectRookie");
    Press(ada, FirstCardX, FirstCardY, "Show RewardsScreen");
    EXPECT_TRUE(ada.WaitFor("RookieTutorial: State updated: CloseVictoryRoad", 10s));
    Press(ada, RevealOkX, RevealOkY, "Show HeroRewardsScreen");
    Press(ada, HeroRevealOkX, HeroRevealOkY, "Show VictoryRoad");
    Press(ada, RoadBackX, RoadBackY, "RookieTutorial: State updated: ShowAllHeroes");
    Press(ada, OnboardingButtonX, OnboardingButtonY, "RookieTutorial: State updated: SelectRookieCard");
    Press(ada, PickCardButtonX, PickCardButtonY, "RookieTutorial: State updated: SelectRookieAbilities");
    ASSERT_TRUE(ada.WaitFor("Character: \"yssolin\"", 10s)) << "the page of the tutorial's own hero";
    for (int x : AbilityX) Press(ada, x, AbilitiesY, "Track event: view_character_ability");
    ASSERT_TRUE(ada.WaitFor("RookieTutorial: State updated: CloseRookieAbilities", 10s));
    // The last ability again closes its description.
    Press(ada, AbilityX[3], AbilitiesY, "RookieTutorial: State updated: SelectRookieHero");
    Press(ada, SelectHeroX, SelectHeroY, "RookieTutorial: Tutorial completed!");
    EXPECT_TRUE(ada.WaitFor("Track event: character_selected", 10s));
}

/// The first online match, a team match against bots, to its end and through the end-of-match screens.
void PlayTheFirstOnlineMatch(const journey::Game& ada) {
    Press(ada, BattleX, BattleY, "Track event: matchmaking_start");
    ASSERT_TRUE(ada.WaitFor("Loaded scene Match", 60s, 3));
    EXPECT_EQ(ada.Count("Mode: \"team-deathmatch\""), 1);
    ASSERT_TRUE(ada.WaitFor("Track event: game_end", 600s, 3)) << "the team match ends";
    EXPECT_TRUE(ada.WaitFor("Match result: ", 10s, 3)) << "the team match shows its result";
    ASSERT_TRUE(ada.WaitFor("Show EndGameScreen", 60s));
    Press(ada, ResultsNextX, ResultsNextY, "Show EndGameRankScreen");
    Press(ada, RankDoneX, RankDoneY, "Show EndGameRewardsScreen", 40s);
    Press(ada, RewardsDoneX, RewardsDoneY, "Show Lobby", 40s);
    EXPECT_TRUE(
        ada.WaitFor("Send rpc set_onboarding_state {\"field\":\"hasPlayedMultiplayerGame\",\"value\":true}", 10s));
}

/// The victory road after the match, with the box it gives, and a box opened.
void CollectAndOpenABox(const journey::Game& ada) {
    // The match's experience may bring a level; its congratulations are closed first.
    if (ada.WaitFor("Show LevelUpPopup", 5s, 2)) Press(ada, LevelUpOkX, LevelUpOkY, "Hide LevelUpPopup");
    Press(ada, VictoryRoadX, VictoryRoadY, "Track event: victory_road_start");
    // The tutorials' medals and one match's reach the road's second reward, a box at 40 medals.
    Press(ada, SecondCardX, SecondCardY, "Show RewardsScreen");
    EXPECT_TRUE(ada.WaitFor("\"reward_guid\": \"road_02_box\"", 10s));
    Press(ada, RevealOkX, RevealOkY, "Show VictoryRoad");
    Press(ada, RoadBackX, RoadBackY, "Show Lobby");
    // The free box as well; then one is opened from the lobby's box button.
    Press(ada, FreeBoxX, FreeBoxY, "Send rpc give_countdown_reward");
    Press(ada, OpenBoxX, OpenBoxY, "Send rpc open_lootbox");
    ASSERT_TRUE(ada.WaitFor("Show RewardsScreen", 20s, 3));
}

// The whole road of a new player, by the pointer alone: walkthrough, name, practice match, the hero tutorial,
// the first online match with its results, rank and rewards, the victory road and a box. A restart keeps it.
TEST_F(NewPlayer, WalksTheWholeRoadAndKeepsWhatItEarnedAcrossARestart) {
    {
        journey::Game ada(folder.Path(), "ada", *server);
        PlayTheTwoTutorials(ada);
        if (HasFatalFailure()) return;
        TakeTheFirstHero(ada);
        if (HasFatalFailure()) return;
        PlayTheFirstOnlineMatch(ada);
        if (HasFatalFailure()) return;
        CollectAndOpenABox(ada);
        if (HasFatalFailure()) return;
        ada.Kill();
    }
    const std::filesystem::path log = folder.Path() / "ada.log";
    const int matches = CountIn(log, "Loaded scene Match"), lobbies = CountIn(log, "Show Lobby");
    const int heldTokens = CountIn(log, "response {\"item_box_common\"") + CountIn(log, "response {\"item_token");
    journey::Game again(folder.Path(), "ada", *server);
    ASSERT_TRUE(again.WaitFor("Show Lobby", 40s, lobbies + 1));
    EXPECT_EQ(again.Count("Loaded scene Match"), matches) << "no tutorial match again";
    EXPECT_GE(again.Count("\"rookieSelectionComplete\":true,\"hasPlayedMultiplayerGame\":true"), 1);
    EXPECT_GE(again.Count("\"selected_hero_id\":\"hero/yssolin\""), 1);
    // The inventory that the lobby loads again still holds what was earned.
    EXPECT_GT(again.Count("response {\"item_box_common\"") + again.Count("response {\"item_token"), heldTokens);
    EXPECT_GE(again.Count("\"item_token_yssolin\":{\"count\":1}"), 2);
}

} // namespace
