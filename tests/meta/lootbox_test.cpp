/*
 * Follows lootboxes from the countdown of the free box to the summary of what came out. A
 * LootboxCountdownButton collects the free box and a LootboxButton linked to it opens the boxes
 * held; the reveal screens then take over, one dismissal at a time. Both buttons keep a busy flag
 * while their work runs, and it has to clear on success and failure alike. Counts come from the
 * backend's state, so they change a few frames after the action that caused them.
 */
#include "client/meta/progression/lootbox_buttons.h"
#include "client/meta/progression/meta_content.h"
#include "client/meta/progression/reveal_screens.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace client;
using namespace std::chrono_literals;

namespace {

// CountdownText returns a reference to a string it keeps, and comparing addresses shows whether
// the same string was handed out again.
TEST(LootboxCountdown, TextChangesOnlyWithHoursAndMinutes) {
    auto world = backendtest::MakeWorld();
    auto& button = world->CreateObject("Countdown").AddComponent<UI::LootboxCountdownButton>();
    const std::string& first = button.CountdownText(1h + 59min + 59s);
    EXPECT_EQ(first, "1h 59m");
    // 1:59:59 and 1:59:01 share their hour and minute, so the text is reused. Seconds are cut off,
    // not rounded up to 2h.
    EXPECT_EQ(&button.CountdownText(1h + 59min + 1s), &first);
    EXPECT_EQ(button.CountdownText(1h + 58min), "1h 58m");
    EXPECT_EQ(button.CountdownText(1h + 3min), "1h 03m");
    // 25h 3min leaves an hour of 1 and a minute of 3 once the day is taken off, the same pair as
    // 1h 3min.
    EXPECT_EQ(&button.CountdownText(25h + 3min), &button.CountdownText(1h + 3min)); // Days are not compared.
}

TEST(LootboxCountdown, TheAuthoredFormatAppliesAndABrokenOneFallsBack) {
    auto world = backendtest::MakeWorld();
    // The first format places hours and minutes itself, each with two digits. The last one never
    // closes its brace, so it cannot be used and the usual "3h 07m" appears in its place.
    const std::pair<const char*, const char*> cases[] = {
        {"next box in {0:%H}:{0:%M}", "next box in 03:07"}, {"{3}", "3h 07m"}, {"{0:%H", "3h 07m"}};
    for (const auto& [format, text] : cases) {
        // A new button for each case, so that text kept from the previous format cannot be
        // returned for the same time.
        auto& button = world->CreateObject("Countdown").AddComponent<UI::LootboxCountdownButton>();
        button.countdownFormat = format;
        EXPECT_EQ(button.CountdownText(3h + 7min + 30s), text) << format;
    }
}

TEST(Lootbox, TheFreeBoxComesDueOpensItemByItemAndEndsOnTheSummary) {
    metatest::Server server;
    metatest::Player player(server, "box-device-0001");
    player.Screen("meta/screens/rewards_screen.json");
    player.Screen("meta/screens/hero_rewards_screen.json");
    player.Screen("meta/screens/rewards_summary_screen.json");
    engine::Object& lobby = player.world->CreateObject("Lobby boxes");
    auto& box = lobby.AddComponent<UI::LootboxButton>();
    box.lootboxItem = "item_box_common";
    box.button = &player.world->CreateObject("Open", &lobby).AddComponent<engine::Button>();
    box.countText = &player.world->CreateObject("Count", &lobby).AddComponent<engine::Text>();
    auto& countdown = lobby.AddComponent<UI::LootboxCountdownButton>();
    countdown.lootboxItem = "item_box_common";
    // The link ties the countdown to the button that opens the collected box. Both name the same
    // item, so collecting raises the count that this button shows.
    countdown.lootboxButton = &box;
    countdown.countdownText = &player.world->CreateObject("Countdown", &lobby).AddComponent<engine::Text>();
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    EXPECT_EQ(countdown.countdownText.Get()->text, "Collect!");
    EXPECT_EQ(box.countText.Get()->text, "0");
    EXPECT_FALSE(box.button.Get()->interactable);

    // The first press starts collecting. The second comes while that is under way, and must merely
    // log that it is busy and not ask for another box.
    countdown.Pressed();
    backendtest::LogLines log;
    countdown.Pressed();
    EXPECT_TRUE(log.Contains("a lootbox is already being collected"));
    ASSERT_TRUE(player.Pump([&] { return !countdown.IsBeingCollected(); }));
    player.Frames(2);
    EXPECT_EQ(box.countText.Get()->text, "1");
    // Only the hours are compared, because the minutes depend on how long the test has been
    // running.
    EXPECT_EQ(countdown.countdownText.Get()->text.substr(0, 2), "3h");
    ASSERT_TRUE(box.button.Get()->interactable);

    box.Pressed();
    ASSERT_TRUE(player.Pump([] { return UI::RewardsScreen::IsScreenVisible(); }));
    UI::RewardsScreen& reveal = *UI::RewardsScreen::Instance();
    EXPECT_EQ(reveal.title.Get()->text, "Common Box");
    EXPECT_FALSE(box.button.Get()->interactable);
    // The box arrives shut and waits to be opened, with no count of itself; what comes out bursts from it.
    const engine::Animator& card = *reveal.animator.Get();
    // After 30 frames the box should have come to rest, so "Wait" is a state that lasts and not
    // one passed through.
    player.Frames(30);
    EXPECT_EQ(card.CurrentState().name, "Wait");
    EXPECT_EQ(reveal.dismissLabel.Get()->text, "Open!");
    EXPECT_EQ(reveal.count.Get()->text, "");
    reveal.Dismiss();
    // Dismissing the shut box opens it, and the same screen comes back with the first item.
    // Waiting on both conditions skips the gap between the two reveals.
    ASSERT_TRUE(player.Pump([&] { return reveal.IsShowing() && UI::RewardsScreen::IsScreenVisible(); }));
    player.Frames(2);
    EXPECT_EQ(card.CurrentState().name, "Open");
    EXPECT_EQ(reveal.dismissLabel.Get()->text, "Great!");
    // What comes out is not fixed here, so just the "x" before the amount is checked.
    EXPECT_EQ(reveal.count.Get()->text.substr(0, 1), "x");
    // Dismiss every reveal, item and hero alike, until the summary lists what came out.
    ASSERT_TRUE(player.Pump([] {
        // The condition runs again on each poll and dismisses whichever reveal is up, so the
        // number and order of items and heroes do not matter.
        if (auto* screen = UI::RewardsScreen::Instance(); screen->IsShowing() && UI::RewardsScreen::IsScreenVisible())
            screen->Dismiss();
        if (UI::HeroRewardsScreen::IsScreenVisible()) UI::HeroRewardsScreen::Instance()->Dismiss();
        return UI::RewardsSummaryScreen::IsScreenVisible();
    }));
    EXPECT_GE(UI::RewardsSummaryScreen::Instance()->RowCount(), 1u);
    EXPECT_FALSE(box.IsBeingCollected());
    // The count falls once the backend's new state arrives, which may be after the summary shows.
    ASSERT_TRUE(player.Pump([&] { return box.countText.Get()->text == "0"; }));
    EXPECT_TRUE(player.backend->GetOnboardingState().lootboxTutorialComplete);
    UI::RewardsSummaryScreen::Instance()->Dismiss();
    ASSERT_TRUE(player.Pump([] { return !UI::RewardsSummaryScreen::IsScreenVisible(); }));
}

TEST(Lootbox, ARefusedOpeningClearsTheBusyFlag) {
    metatest::Server server;
    metatest::Player player(server, "box-device-0002");
    player.Screen("meta/screens/rewards_screen.json");
    auto& box = player.world->CreateObject("Box").AddComponent<UI::LootboxButton>();
    box.lootboxItem = "item_box_grand"; // None held: the backend refuses.
    ASSERT_TRUE(player.BringUp());
    backendtest::LogLines log;
    box.Pressed();
    // The refusal reaches the button as null contents. This log line marks the point at which the
    // busy flag must have been cleared.
    ASSERT_TRUE(player.Pump([&] { return log.Contains("Skipping lootbox open because the contents were null"); }));
    EXPECT_FALSE(box.IsBeingCollected());
    // The box's reveal stays for the player to dismiss, saying that nothing came out, with no cheer.
    auto& screen = *UI::RewardsScreen::Instance();
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_EQ(screen.title.Get()->text, "Couldn't open Grand Box");
    EXPECT_EQ(screen.dismissLabel.Get()->text, "Close");
    EXPECT_EQ(screen.failureText.Get()->text, "Try again later");
    EXPECT_EQ(screen.count.Get()->text, "");
    // The w component is the opacity: below 0.5 the box is faded, and the next successful reveal
    // must bring it back to 1.
    EXPECT_LT(screen.image.Get()->colour.w, 0.5f);
    player.Frames(30);
    EXPECT_EQ(screen.animator.Get()->CurrentState().name, "Idle") << "the faded box still waits to burst open";
    screen.Dismiss();
    // The next reveal cheers again.
    screen.DisplayItemRewardWithoutProgress("Common Box", "", Item{}, 1);
    // The label, the failure text and the opacity were all changed by the failed opening. The same
    // screen is used again, so each of them has to be reset.
    EXPECT_EQ(screen.dismissLabel.Get()->text, "Great!");
    EXPECT_EQ(screen.failureText.Get()->text, "");
    EXPECT_EQ(screen.image.Get()->colour.w, 1.0f);
}

// The lobby's boxes as a player meets them: the free box plays its collect animation through its named states, a
// grand box from the road shows on a row of its own and opens there, and each row's info button reports its box.
TEST(Lootbox, TheLobbyOffersEveryBoxKindAndAnimatesTheFreeOne) {
    metatest::Server server;
    metatest::Player player(server, "box-device-0003");
    player.Screen("meta/screens/rewards_screen.json");
    engine::Object& boxes = player.Screen("meta/screens/lobby_boxes.json");
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    auto& free = *boxes.Find("Free")->GetComponent<UI::LootboxCountdownButton>();
    engine::Animator& look = *free.animator.Get();
    EXPECT_TRUE(look.GetBool("Reward available")) << "a new account's free box is due";
    engine::Object& gain = *boxes.Find("Free/Gain");
    EXPECT_FALSE(gain.ActiveSelf());
    free.Pressed();
    // The animation states pass while the collection runs, so each flag stays set once its state
    // has been seen. Looking after the pump would find just the last state.
    bool collecting = false, collected = false, gainShown = false;
    ASSERT_TRUE(player.Pump([&] {
        collecting = collecting || look.CurrentState(0).name == "Collecting";
        collected = collected || look.CurrentState(0).name == "Collected";
        gainShown = gainShown || gain.ActiveSelf();
        return !free.IsBeingCollected();
    }));
    EXPECT_TRUE(collecting && collected);
    EXPECT_TRUE(gainShown) << "the collected box shows where it went";
    // Waited for separately, because the animator's flag may follow the end of the collection by
    // some frames.
    ASSERT_TRUE(player.Pump([&] { return !look.GetBool("Reward available"); }));
    ASSERT_TRUE(player.Pump([&] { return !gain.ActiveSelf(); })) << "and the sign goes again";

    auto& grand = *boxes.Find("Grand")->GetComponent<UI::LootboxButton>();
    EXPECT_TRUE(boxes.Find("Grand/None")->ActiveSelf());
    // 430 medals are enough to claim the reward "road_08_grand", and the refresh brings them to
    // the client before it is collected.
    ASSERT_TRUE(player.Await(player.backend->AddMedals(430)));
    ASSERT_TRUE(player.Await(player.backend->Refresh()));
    const auto& road = MetaContent::Catalogue()->victoryRoad.rewards;
    const auto box = std::ranges::find_if(road, [](const auto& reward) { return reward->guid == "road_08_grand"; });
    // The search returns the end when no reward has this guid, and that must not be dereferenced
    // below.
    ASSERT_NE(box, road.end());
    ASSERT_TRUE(player.Await((*box)->CollectOnServer()));
    ASSERT_TRUE(
        player.Pump([&] { return boxes.Find("Grand/Badge/Count")->GetComponent<engine::Text>()->text == "1"; }));
    EXPECT_TRUE(boxes.Find("Grand/Open")->ActiveSelf());
    // The row itself is the button that opens the box, separate from the info button inside it.
    boxes.Find("Grand")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(player.Pump([] { return UI::RewardsScreen::IsScreenVisible(); }));
    EXPECT_EQ(UI::RewardsScreen::Instance()->title.Get()->text, "Grand Box");
    EXPECT_TRUE(grand.IsBeingCollected());

    // One press in each of two rows must give two events in all; a button left unconnected would
    // leave the count short.
    boxes.Find("Grand/Info")->GetComponent<engine::Button>()->Click();
    boxes.Find("Box/Info")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(player.Events("lootbox_info"), 2);
}

} // namespace
