/*
 * Fills the results table from hand-built game records and reads back what its rows, scores,
 * result line and buttons show. A test that needs the screen starts a server and a player, loads
 * the screen's JSON, takes the singleton and calls Refresh with a record. Refresh builds the rows
 * anew, so row pointers have to be fetched again after it. BringUp is called only where a row is
 * compared with the signed-in player's own name or a friend request goes out.
 */
#include "client/flow/lobby/lobby.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/progression/end_game_screen.h"
#include "client/meta/progression/reveal_screens.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

// Hero and game mode are the same for every player made here, so rows differ by name, human flag
// and kills. The checks of hidden and shown columns in the two-team test are made for TeamMode.
std::shared_ptr<EndGamePlayerInfo> Player(std::string name, bool human, std::int32_t kills) {
    auto info = std::make_shared<EndGamePlayerInfo>();
    info->displayName = std::move(name);
    info->isHuman = human;
    info->heroName = "Tarvick";
    info->heroIcon = "hero_tarvick";
    info->stats.kills = kills;
    info->stats.gameModeType = EndGamePlayerStats::GameType::TeamMode;
    return info;
}

TEST(ResultsScreen, PlacementsReadAsOrdinals) {
    // The last digit alone cannot pick the suffix: 1, 2 and 3 take st, nd and rd, but 11, 12 and
    // 13 take th. A missing placement reads as a dash.
    const std::pair<std::optional<std::int32_t>, const char*> cases[] = {
        {std::nullopt, "-"}, {1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"}, {13, "13th"}};
    for (const auto& [placement, text] : cases)
        EXPECT_EQ(UI::EndGameEntry::GetPlacementWithOrdinalIndicator(placement), text);
}

TEST(ResultsScreen, TwoTeamsWithScoresNamesShownAsTypedAndBotsBefriendedLocally) {
    metatest::Server server;
    metatest::Player player(server, "results-device-0001");
    player.Screen("meta/screens/results_screen.json");
    ASSERT_TRUE(player.BringUp());
    const std::string me = player.backend->GetDisplayName();
    RoomCatalogue roster;
    // The one class the rows can find. It is installed before the first Refresh because a row
    // looks its hero up by name while it is being filled.
    roster.heroes = {{"Tarvick", "hero/tarvick", "Tarvick", true}};
    RoomCatalogue::Install(roster);
    auto bot = Player("Brisk Otter", false, 1);
    bot->heroName = "Nobody"; // A hero the roster does not know has no class.
    EndGameScreenInitInfo record;
    // 125.9 seconds is 2 minutes and 5.9 seconds. The fraction is cut, not rounded, so the line
    // reads 2:05 and not 2:06.
    record.duration = std::chrono::duration<double>(125.9);
    record.localMatchResult = "Victory";
    record.isOnlineGame = true;
    // Entries come back in this order: 0 is the local player, 1 the bot, 2 the only player of the
    // second team. That team has no score, and its player's name looks like markup.
    record.teams = {{3, {Player(me, true, 4), bot}}, {std::nullopt, {Player("<color=#f00>x</color>", true, 0)}}};
    auto& screen = *UI::EndGameScreen::Instance();
    screen.Refresh(record);
    EXPECT_EQ(screen.RowCount(), 3u);
    EXPECT_EQ(screen.duration.Get()->text, "Duration: 2:05");
    EXPECT_EQ(screen.score0.Get()->text.Get()->text, "3");
    // A missing score both hides its object and empties its text, so no number from an earlier
    // record can stay behind.
    EXPECT_FALSE(screen.score1.Get()->GetObject().ActiveSelf());
    EXPECT_EQ(screen.score1.Get()->text.Get()->text, "");
    const auto entries = screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0]->addFriendButton.Get()->button.Get()->GetObject().ActiveSelf()); // One's own row.
    // Names are chosen by players, so markup is off and the tags are drawn as plain letters
    // instead of colouring the row.
    EXPECT_FALSE(entries[2]->playerName.Get()->markup);
    EXPECT_EQ(entries[2]->playerName.Get()->text, "<color=#f00>x</color>");
    // The class by its member's name, as the hero screens show it, not the hero's own calling.
    EXPECT_EQ(entries[0]->heroClassName.Get()->text, "Ninja");
    EXPECT_EQ(entries[1]->heroClassName.Get()->text, "");
    // A column that does not apply is hidden as a whole cell, so the check looks at the parent of
    // the number and not at the number itself.
    EXPECT_FALSE(entries[0]->assistCount.Get()->GetObject().Parent()->ActiveSelf());
    EXPECT_TRUE(entries[0]->deathCount.Get()->GetObject().Parent()->ActiveSelf());
    EXPECT_FALSE(entries[0]->placementCount.Get()->GetObject().Parent()->ActiveSelf());
    // The second of two columns takes the mirrored row.
    EXPECT_EQ(entries[2]->GetObject().Name(), "Reversed row");
    EXPECT_EQ(entries[0]->GetObject().Name(), "Row");

    UI::EndGameScreen::ShowScreen();
    entries[1]->addFriendButton.Get()->button.Get()->Click(); // A bot: "sent" at once, no backend call.
    EXPECT_EQ(entries[1]->addFriendButton.Get()->text.Get()->text, "sent");
    screen.Refresh(record); // The rebuild keeps it.
    // These are new row objects. The sent mark has to be kept outside the row, or the rebuild
    // would offer the same bot again.
    const auto rebuilt = screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true);
    ASSERT_EQ(rebuilt.size(), 3u);
    EXPECT_EQ(rebuilt[1]->addFriendButton.Get()->text.Get()->text, "sent");

    // A placement's result breaks into its headline and the line under it.
    record.localMatchResult = "YOU PLACED 3RD<br>You're on track to greatness!";
    screen.Refresh(record);
    EXPECT_EQ(screen.result.Get()->text, "YOU PLACED 3RD\nYou're on track to greatness!");

    // After an offline game no row offers a friend request, not even the bot's row that already
    // reads "sent".
    record.isOnlineGame = false;
    screen.Refresh(record);
    for (auto* entry : screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true))
        EXPECT_FALSE(entry->addFriendButton.Get()->button.Get()->GetObject().ActiveSelf());
}

TEST(ResultsScreen, ThreeTeamsTakeNoMirroredRowAndLeaveTheScoresAlone) {
    metatest::Server server;
    metatest::Player player(server, "results-device-0003");
    player.Screen("meta/screens/results_screen.json");
    auto& screen = *UI::EndGameScreen::Instance();
    // A marker text shows whether Refresh writes the scores. With three teams the record's scores
    // 1, 2 and 3 are ignored and the marker stays.
    screen.score0.Get()->text.Get()->text = "authored";
    EndGameScreenInitInfo record;
    record.teams = {{1, {Player("a", true, 0)}}, {2, {Player("b", true, 0)}}, {3, {Player("c", true, 0)}}};
    screen.Refresh(record);
    for (auto* entry : screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true))
        EXPECT_EQ(entry->GetObject().Name(), "Row");
    EXPECT_EQ(screen.score0.Get()->text.Get()->text, "authored");
    // A duration left at its default gives an empty line, not a time of 0:00.
    EXPECT_EQ(screen.duration.Get()->text, "");
    // A record without teams leaves no scores standing.
    screen.Refresh({});
    EXPECT_FALSE(screen.score0.Get()->GetObject().ActiveSelf());
    EXPECT_FALSE(screen.score1.Get()->GetObject().ActiveSelf());
}

TEST(ResultsScreen, PlayAgainToggleAsksTheLobbyToSearchAgain) {
    metatest::Server server;
    metatest::Player player(server, "results-device-0004");
    player.Screen("meta/screens/results_screen.json");
    auto& screen = *UI::EndGameScreen::Instance();
    // The flag is static and outlives any one screen, so it is set to a known value before the
    // toggle is tried.
    MenuStateSingleton::reenterMatchmaking = false;
    screen.Refresh({});
    screen.reenterMatchmakingToggle.Get()->Flip();
    EXPECT_TRUE(MenuStateSingleton::reenterMatchmaking);
    screen.reenterMatchmakingToggle.Get()->Flip();
    EXPECT_FALSE(MenuStateSingleton::reenterMatchmaking);
}

// The request's own friend-list reload rebuilds the table before the reply returns, destroying the pressed
// row: the outcome is still reported once, and the new row shows the backend's state.
TEST(ResultsScreen, FriendRequestToAHumanIsReportedThoughItsRowWasRebuilt) {
    metatest::Server server;
    metatest::Player player(server, "results-device-0006");
    player.Screen("meta/screens/results_screen.json");
    ASSERT_TRUE(player.BringUp());
    // The second account gets the name Wren on the same server, so the name in the record belongs
    // to a real player who can be asked.
    auto other = backendtest::Connect(*server.process, "results-device-0005");
    backendtest::BringUp(*player.world, *other);
    ASSERT_TRUE(player.Await(other->UpdateUsername("Wren")));
    const std::string stranger = "Wren";
    EndGameScreenInitInfo record;
    record.isOnlineGame = true;
    record.teams = {{std::nullopt, {Player(player.backend->GetDisplayName(), true, 1), Player(stranger, true, 2)}}};
    auto& screen = *UI::EndGameScreen::Instance();
    screen.Refresh(record);
    UI::EndGameScreen::ShowScreen();
    auto entries = screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true);
    ASSERT_EQ(entries.size(), 2u);
    entries[1]->addFriendButton.Get()->button.Get()->Click();
    ASSERT_TRUE(player.Pump([&] { return player.Events("friend_request_sent") == 1; }));
    // A few more frames leave time for a late failure report before the count of zero is read.
    player.Frames(3);
    EXPECT_EQ(player.Events("friend_request_fail"), 0);
    entries = screen.addTeamsUnder.Get()->GetComponentsInChildren<UI::EndGameEntry>(true);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1]->addFriendButton.Get()->text.Get()->text, "sent");
}

TEST(ResultsScreen, IconsAreNamedOrGivenAsPaths) {
    // A bare name gets the icons folder and the svg ending, a full path passes unchanged, and an
    // empty name stays empty instead of turning into "icons/.svg".
    const std::pair<const char*, const char*> cases[] = {
        {"hero_yssolin", "icons/hero_yssolin.svg"}, {"icons/hero_yssolin.svg", "icons/hero_yssolin.svg"}, {"", ""}};
    for (const auto& [name, source] : cases) EXPECT_EQ(UI::IconSource(name), source) << name;
}

} // namespace
