/*
 * Checks what a player reads about levels: the heroes named by the level-up popup and the values
 * on the experience bar. The list wording is tested on a plain string, while the other tests start
 * a server, load a screen and sign in with BringUp before they read the widgets. The popup tests
 * then change the catalogue or the hero list and call LeveledUp again, because the description
 * follows whatever those hold at the time of the call.
 */
#include "client/meta/progression/level_up_popup.h"
#include "client/meta/progression/meta_content.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

// An empty list must leave "Unlock" as it is, without a trailing space. With three names the comma
// goes between the first two, and " and " stands before the last.
TEST(LevelUpPopup, ListsHeroesWithCommasAndAFinalAnd) {
    const struct {
        std::vector<std::string> names;
        const char* text;
    } cases[] = {
        {{}, "Unlock"},
        {{"Ada"}, "Unlock Ada"},
        {{"Ada", "Bo"}, "Unlock Ada and Bo"},
        {{"Ada", "Bo", "Cy"}, "Unlock Ada, Bo and Cy"},
    };
    for (const auto& c : cases) {
        std::vector<HeroUnlock> heroes;
        heroes.reserve(c.names.size());
        // Just the names reach the expected texts; item ids such as "item_Ada" and the 1 merely
        // fill the struct.
        for (const auto& name : c.names) heroes.push_back({name, "item_" + name, 1});
        std::string text = "Unlock";
        UI::LevelUpPopup::AppendCharacterList(text, heroes);
        EXPECT_EQ(text, c.text);
    }
}

TEST(LevelUpPopup, NamesTheHeroesStillLockedAndOnlyCongratulatesOnceAllAreUnlocked) {
    metatest::Server server;
    metatest::Player player(server, "level-device-0001");
    player.Screen("meta/screens/level_up_popup.json");
    UI::LevelUpPopup& popup = *UI::LevelUpPopup::Instance();
    ASSERT_TRUE(player.BringUp());
    popup.LeveledUp();
    EXPECT_TRUE(UI::LevelUpPopup::IsScreenVisible());
    EXPECT_EQ(popup.levelText.Get()->text, "LEVEL 1");
    // This refers to the popup's own text and is no copy, so it must be checked before the next
    // LeveledUp replaces the contents.
    const std::string& fresh = popup.nextLevelDescription.Get()->text;
    // With position 0, rfind can match at the very start alone, so this is a prefix test.
    EXPECT_EQ(fresh.rfind("Congrats!\n\nUnlock ", 0), 0u) << fresh;
    EXPECT_NE(fresh.find(" and "), std::string::npos) << fresh;

    // The catalogue is copied first and the changed copy handed over, so the shared original keeps
    // its counts. A requiredCount of 0 leaves no hero locked.
    auto unlocked = std::make_shared<MetaCatalogue>(*MetaContent::Catalogue());
    for (HeroUnlock& hero : unlocked->items.heroes) hero.requiredCount = 0;
    player.world->FindFirst<MetaContent>()->SetCatalogue(unlocked);
    popup.LeveledUp();
    EXPECT_EQ(popup.nextLevelDescription.Get()->text, "Congrats!");
}

// The popup names the locked heroes of its own list only: a list the game lacks names none.
TEST(LevelUpPopup, NamesOnlyTheHeroesOfItsList) {
    metatest::Server server;
    metatest::Player player(server, "level-device-0003");
    player.Screen("meta/screens/level_up_popup.json");
    UI::LevelUpPopup& popup = *UI::LevelUpPopup::Instance();
    ASSERT_TRUE(player.BringUp());
    popup.unlockableHeros.name = "NoSuchList";
    popup.LeveledUp();
    EXPECT_EQ(popup.nextLevelDescription.Get()->text, "Congrats!");
    // Setting the list on the same popup shows that it is looked up at each LeveledUp, not once at
    // the start.
    popup.unlockableHeros = CharacterList::AllHeroes();
    popup.LeveledUp();
    EXPECT_NE(popup.nextLevelDescription.Get()->text.find("Yssolin"), std::string::npos);
}

TEST(ExperienceBar, StaysEmptyBeforeTheBackendAndKeepsItsTexts) {
    metatest::Server server;
    metatest::Player player(server, "level-device-0002");
    player.Screen("meta/screens/victory_road.json");
    engine::Object& strip = player.world->CreateObject("Strip");
    auto& bar = strip.AddComponent<UI::ExperienceBar>();
    bar.experienceSlider = &player.world->CreateObject("Slider", &strip).AddComponent<engine::Slider>();
    bar.levelText = &player.world->CreateObject("Level", &strip).AddComponent<engine::Text>();
    bar.rewardsText = &player.world->CreateObject("Medals", &strip).AddComponent<engine::Text>();
    engine::Object& collect = player.world->CreateObject("Collect", &strip);
    bar.collectObj = &collect;
    // The text and the slider start with stale values. Before the backend is up the bar must reset
    // the slider to 0 and hide the collect object, yet leave the "7" alone.
    bar.levelText.Get()->text = "7";
    bar.experienceSlider.Get()->SetValue(40, false);
    player.Frames(2);
    EXPECT_FLOAT_EQ(bar.experienceSlider.Get()->value, 0);
    EXPECT_FALSE(collect.ActiveSelf());
    EXPECT_EQ(bar.levelText.Get()->text, "7");

    ASSERT_TRUE(player.BringUp());
    // The medals must be on the account before Refresh, so that the bar has the 10 to show when
    // the frames run.
    ASSERT_TRUE(player.Await(player.backend->AddMedals(10)));
    ASSERT_TRUE(player.Await(player.backend->Refresh()));
    player.Frames(2);
    EXPECT_EQ(bar.levelText.Get()->text, "1");
    EXPECT_EQ(bar.rewardsText.Get()->text, "10");
    EXPECT_TRUE(collect.ActiveSelf()) << "the first reward waits at 10 medals";
}

} // namespace
