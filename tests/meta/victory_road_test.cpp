/*
 * Plays the victory road against a server process: medals are granted, the road is opened, and its
 * cards are read or collected. Collecting leads from the road to the rewards screen, on to the
 * hero screen when the item completes a hero, and back to the road. The screens are reached
 * through their static instances, and the hero catalogue and view factory are static too, so a
 * test installs what it needs before opening the road. The class count text is tested without a
 * server.
 */
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/progression/reveal_screens.h"
#include "client/meta/progression/victory_road.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace client;
using metatest::Player;

namespace {

// Looks at direct children only and reads the child's own flag, not whether its parents are
// active. A missing name fails the test as well as returning false, so an EXPECT_FALSE on a
// misspelled child cannot pass unnoticed.
bool Active(const engine::Object& card, const char* child) {
    for (const engine::Object* object : card.Children())
        if (object->Name() == child) return object->ActiveSelf();
    ADD_FAILURE() << "no child " << child;
    return false;
}

// Members are initialised in the order they are declared: the server, the player connected to it,
// then the screens loaded into the player's world. The screens are references into that world, so
// reordering the members would use the player before it exists.
struct RoadGame {
    metatest::Server server;
    Player player{server, "road-device-0001"};
    engine::Object& road = player.Screen("meta/screens/victory_road.json");
    engine::Object& rewards = player.Screen("meta/screens/rewards_screen.json");
    engine::Object& hero = player.Screen("meta/screens/hero_rewards_screen.json");

    UI::RewardMilestone& Card(std::size_t index) { return *UI::VictoryRoad::Instance()->Milestones().at(index).Get(); }
    // Waits until the road is visible, because the tests read its cards straight after this call.
    void Open() {
        MenuUIAnimator::Instance()->SetVictoryRoad(true);
        ASSERT_TRUE(player.Pump([] { return UI::VictoryRoad::IsScreenVisible(); }));
    }
};

TEST(VictoryRoadScreen, CollectingTheFirstRewardRevealsTheItemThenItsHero) {
    RoadGame game;
    ASSERT_TRUE(game.player.BringUp());
    RoomCatalogue heroes;
    heroes.heroes = {{"tarvick", "hero/tarvick", "Tarvick", true}, {"yssolin", "hero/yssolin", "Yssolin", false}};
    RoomCatalogue::Install(heroes);
    // Stands in for the real hero model with an empty object named after the hero, which is enough
    // for the stage to hold an instance. The factory is static, so the end of the test puts an
    // empty one back.
    MenuHeroManager::SetViewFactory([](const RoomCatalogue::Hero& hero, engine::Object& parent) {
        return &parent.GetWorld().CreateObject(hero.name, &parent);
    });
    // Ten medals pass the first threshold, which is 4, but not the second card's, so exactly one
    // reward waits to be collected.
    ASSERT_TRUE(game.player.Await(game.player.backend->AddMedals(10)));
    ASSERT_TRUE(game.player.Await(game.player.backend->Refresh()));
    game.Open();
    auto& road = *UI::VictoryRoad::Instance();
    ASSERT_EQ(road.Milestones().size(), UI::VictoryRoad::Rewards().rewards.size());
    game.player.Frames(2);
    const engine::Object& first = game.Card(0).GetObject();
    EXPECT_TRUE(Active(first, "Ready"));
    EXPECT_TRUE(Active(first, "Unlocked"));
    EXPECT_FALSE(Active(first, "Collected"));
    EXPECT_FALSE(Active(first, "Next goal"));
    EXPECT_TRUE(Active(game.Card(1).GetObject(), "Next goal"));
    EXPECT_FALSE(Active(game.Card(1).GetObject(), "Ready"));
    // Compares addresses: the current reward must be the very object the card holds, not an equal
    // one.
    EXPECT_EQ(road.GetCurrentReward().get(), game.Card(0).GetReward().get());

    road.CollectReward(game.Card(0));
    // The capture starts after the first press, so the message it finds belongs to the second,
    // made while the first is still collecting.
    backendtest::LogLines log;
    road.CollectReward(game.Card(0));
    EXPECT_TRUE(log.Contains("Skipping collecting reward because we're already collecting one."));
    ASSERT_TRUE(game.player.Pump([] { return UI::RewardsScreen::IsScreenVisible(); }));
    auto& rewards = *UI::RewardsScreen::Instance();
    EXPECT_TRUE(rewards.IsShowing());
    EXPECT_EQ(rewards.count.Get()->text, "x1");
    EXPECT_EQ(rewards.title.Get()->text, "Yssolin");
    auto& bar = *rewards.progressBar.Get();
    EXPECT_TRUE(bar.GetObject().ActiveSelf());
    // Read before any more frames are pumped: the bar opens on the count from before the reward
    // and then animates to "1/1".
    EXPECT_EQ(bar.unlockProgressText.Get()->text, "0/1");
    ASSERT_TRUE(game.player.Pump([&] { return !bar.animating; }));
    EXPECT_EQ(bar.unlockProgressText.Get()->text, "1/1");

    // The single token is the whole cost of the hero, so closing the item's screen leads on to the
    // hero's.
    rewards.Dismiss();
    ASSERT_TRUE(game.player.Pump([] { return UI::HeroRewardsScreen::IsScreenVisible(); }));
    auto& heroScreen = *UI::HeroRewardsScreen::Instance();
    EXPECT_EQ(heroScreen.heroName.Get()->text, "Yssolin");
    // The totals are waited for since they may be filled in after the screen shows. The 8 cannot
    // come from the catalogue installed above, which lists two heroes.
    ASSERT_TRUE(game.player.Pump([&] { return heroScreen.heroTotals.Get()->text == "2 / 8 heroes"; }));
    MenuHeroManager& stage = *heroScreen.heroManager.Get();
    ASSERT_NE(stage.HeroInstance(), nullptr) << "the unlocked hero stands on the screen's stage";
    EXPECT_EQ(stage.ShowingHeroId(), "hero/yssolin");
    EXPECT_EQ(heroScreen.heroImage.Get()->colour.w, 0) << "the portrait gives way to the model";
    heroScreen.Dismiss();
    EXPECT_EQ(stage.HeroInstance(), nullptr);
    // The road stays busy until the reveal screens have been closed, so both conditions are waited
    // for before the card is read again.
    ASSERT_TRUE(game.player.Pump([&] { return !road.IsCollecting() && UI::VictoryRoad::IsScreenVisible(); }));
    game.player.Frames(2);
    EXPECT_TRUE(Active(first, "Collected"));
    EXPECT_FALSE(Active(first, "Ready"));
    // One token, although collect was called twice.
    EXPECT_EQ(game.player.backend->GetInventory().Count("item_token_yssolin"), 1);
    EXPECT_FALSE(road.HasUnlockedButUncollectedReward());
    MenuHeroManager::SetViewFactory({});
}

// One line per class that has heroes, in the classes' fixed order, never with an empty line.
TEST(HeroRewardsScreen, ClassCountsFollowTheClassOrder) {
    const auto hero = [](const char* name, std::optional<std::string> heroClass, int held, int required) {
        HeroInfo info;
        info.name = name;
        info.rosterClass = std::move(heroClass);
        info.held = held;
        info.required = required;
        return info;
    };
    EXPECT_EQ(UI::HeroRewardsScreen::ClassCounts({}), "");
    // A hero counts once held reaches required: Maudrin at 1 of 4 does not and Yssolin at 1 of 1
    // does, hence "Mage 1 / 2", while Tarvick's 0 of 0 counts as complete. Mage comes first in the
    // input but second in the text, and the hero without a class adds to no line.
    EXPECT_EQ(UI::HeroRewardsScreen::ClassCounts({hero("Maudrin", "Mage", 1, 4), hero("Tarvick", "Ninja", 0, 0),
                                                  hero("Yssolin", "Mage", 1, 1), hero("Sivrel", "Ninja", 2, 2),
                                                  hero("Nameless", std::nullopt, 0, 1)}),
              "Ninja 2 / 2\nMage 1 / 2");
    // A class whose heroes are all incomplete still gets its line; the three tokens held do not
    // show in it.
    EXPECT_EQ(UI::HeroRewardsScreen::ClassCounts({hero("Fennowy", "Blaster", 3, 4)}), "Blaster 0 / 1");
}

TEST(VictoryRoadScreen, RefusedCollectClearsTheBusyFlagAndKeepsTheCardReady) {
    RoadGame game;
    ASSERT_TRUE(game.player.BringUp());
    ASSERT_TRUE(game.player.Await(game.player.backend->AddMedals(10)));
    ASSERT_TRUE(game.player.Await(game.player.backend->Refresh()));
    game.Open();
    auto& road = *UI::VictoryRoad::Instance();
    // Stopped only after the road is open, so the cards are already there and the collect request
    // is what fails.
    game.server.process->Stop(SIGTERM);
    backendtest::LogLines log;
    road.CollectReward(game.Card(0));
    // The busy flag has to clear on failure too, or later collects would be skipped as already
    // running.
    ASSERT_TRUE(game.player.Pump([&] { return !road.IsCollecting(); }));
    EXPECT_TRUE(log.Contains("Failed to get unlocks. Returning immediately."));
    EXPECT_FALSE(UI::RewardsScreen::IsScreenVisible());
    EXPECT_FALSE(Active(game.Card(0).GetObject(), "Loading"));
}

TEST(VictoryRoadScreen, BelowTheFirstThresholdNothingIsCurrentAndTheBarStartsAtTheLeft) {
    RoadGame game;
    ASSERT_TRUE(game.player.BringUp());
    // Capturing from before Open also takes in what is logged while the road opens.
    backendtest::LogLines log;
    game.Open();
    auto& road = *UI::VictoryRoad::Instance();
    EXPECT_EQ(road.GetCurrentReward(), nullptr);
    EXPECT_FALSE(road.GetMedalsForPreviousReward());
    // No medals were added, so the next goal is the first card's threshold of 4 and the bar stays
    // at 0.
    EXPECT_EQ(road.GetMedalsForNextReward(), 4);
    EXPECT_TRUE(log.Contains("Current milestone could not be found."));
    ASSERT_NE(road.expSlider.Get(), nullptr); // The cards' row keeps its bar.
    EXPECT_FLOAT_EQ(road.expSlider.Get()->value, 0);
    EXPECT_FALSE(Active(game.Card(0).GetObject(), "Ready"));
    EXPECT_TRUE(Active(game.Card(0).GetObject(), "Locked"));
    EXPECT_TRUE(Active(game.Card(0).GetObject(), "Next goal"));
}

// A reward that names a card template of its own shows on it: class rewards their class, an item that counts
// toward a hero how far the player is; the others take the road's default card. A card takes touches only
// while its reward waits to be collected.
TEST(VictoryRoadScreen, EachRewardShowsOnItsOwnCard) {
    RoadGame game;
    ASSERT_TRUE(game.player.BringUp());
    // A hero card looks for its hero in the list of every hero; a hero outside it is not offered.
    RoomCatalogue heroes;
    heroes.heroes = {{"tarvick", "hero/tarvick", "Tarvick", true},
                     {"pemmet", "hero/pemmet", "Pemmet", false},
                     {"yssolin", "hero/yssolin", "Yssolin", false}};
    // Yssolin is a known hero but is left out of "AllHeroes", so the one hero card expected below
    // is Pemmet's.
    heroes.kits = {{"Bots", {"hero/tarvick"}}, {"AllHeroes", {"hero/tarvick", "hero/pemmet"}}};
    RoomCatalogue::Install(heroes);
    ASSERT_TRUE(game.player.Await(game.player.backend->AddMedals(10)));
    ASSERT_TRUE(game.player.Await(game.player.backend->Refresh()));
    game.Open();
    game.player.Frames(2);
    const auto& road = UI::VictoryRoad::Rewards().rewards;
    // Counted so that the loop cannot pass without having met each kind of card.
    std::size_t classCards = 0, heroCards = 0, plainCards = 0;
    for (std::size_t i = 0; i < road.size(); ++i) {
        UI::RewardMilestone& card = game.Card(i);
        if (auto* classCard = dynamic_cast<UI::ClassRewardMilestone*>(&card)) {
            // A cast to a reference throws when the type is wrong, so a class card placed over
            // another kind of reward fails the test here.
            const auto& reward = dynamic_cast<const ClassReward&>(*road[i]);
            // Named by the class of its hero, as the hero screens name it; a hero outside the roster keeps the
            // calling the road gives.
            const std::map<std::string, std::string> classes = {{"Lamplighter", "Mage"}, {"Trapper", "Grenadier"}};
            const auto known = classes.find(reward.unlockClass);
            // A "Lamplighter" reward must read "Mage" on its card, while a class missing from the
            // map must show unchanged.
            EXPECT_EQ(classCard->classNameText.Get()->text,
                      known != classes.end() ? known->second : reward.unlockClass);
            EXPECT_EQ(classCard->cardCount.Get()->text, "+" + std::to_string(reward.count));
            ++classCards;
        } else if (auto* heroCard = dynamic_cast<UI::HeroCardRewardMilestone*>(&card)) {
            // Falling back to an empty unlock turns a card without a hero into a failed comparison
            // instead of an exception.
            EXPECT_EQ(heroCard->Hero().value_or(HeroUnlock{}).name, "Pemmet");
            EXPECT_EQ(heroCard->unlockProgress.Get()->unlockProgressText.Get()->text, "0/3");
            ++heroCards;
        } else {
            // The reverse check: a class reward must not end up on a card of another kind, and the
            // guid tells which one did.
            EXPECT_EQ(dynamic_cast<const ClassReward*>(road[i].get()), nullptr) << road[i]->guid;
            ++plainCards;
        }
    }
    EXPECT_GE(classCards, 1u);
    EXPECT_EQ(heroCards, 1u);
    EXPECT_GE(plainCards, 1u);
    EXPECT_TRUE(game.Card(0).buttonImage.Get()->blocksPointers) << "the first reward waits to be collected";
    EXPECT_FALSE(game.Card(1).buttonImage.Get()->blocksPointers) << "the second is still locked";
}

} // namespace
