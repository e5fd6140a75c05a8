#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/lootbox_tutorial_overlay.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

HeroInfo Hero(const std::string& name, std::int32_t held, std::int32_t required) {
    HeroInfo hero;
    hero.name = name;
    hero.held = held;
    hero.required = required;
    return hero;
}

TEST(HeroSelection, ClosestToUnlockedFirstWithTheRosterOrderAmongEquals) {
    const std::vector<HeroInfo> roster = {Hero("A", 1, 4), Hero("B", 0, 0), Hero("C", 3, 3),
                                          Hero("D", 2, 4), Hero("E", 5, 2), Hero("F", 1, 4)};
    std::string order;
    for (const HeroInfo& hero : UI::HeroSelectionAll::Ordered(roster)) order += hero.name;
    EXPECT_EQ(order, "BCEDAF"); // Complete, free and over-complete heroes all count as 1.
    EXPECT_TRUE(Hero("B", 0, 0).IsUnlocked());
    EXPECT_FALSE(Hero("A", 1, 4).IsUnlocked());
}

TEST(HeroDescription, AbilityNamesGetABlankBeforeEachInnerCapital) {
    const std::pair<const char*, const char*> names[] = {
        {"CrossCut", "Cross Cut"}, {"Longstep", "Longstep"}, {"AnsweringGuard", "Answering Guard"}, {"", ""}};
    for (const auto& [name, pretty] : names) EXPECT_EQ(HeroInfo::PrettyAbilityName(name), pretty);
}

TEST(LootboxTutorial, PointsAtCollectingUntilABoxIsHeldThenAtOpeningIt) {
    metatest::Server server;
    metatest::Player player(server, "box-tutorial-device-0001");
    engine::Object& overlay = player.world->CreateObject("Lootbox tutorial");
    engine::Object& collect = player.world->CreateObject("Collect");
    engine::Object& open = player.world->CreateObject("Open");
    auto& counter = player.world->CreateObject("Counter").AddComponent<engine::Text>();
    counter.text = "0";
    auto& tutorial = overlay.AddComponent<UI::LootboxTutorialOverlay>();
    tutorial.smallLootboxItem = "item_box_common";
    tutorial.lootboxCounter = &counter;
    tutorial.enableOnCollectLootbox = {&collect};
    tutorial.enableOnOpenLootbox = {&open};
    player.Frames(2);
    EXPECT_EQ(tutorial.CurrentState(), UI::LootboxTutorialOverlay::TutorialState::None); // Backend not ready.
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    EXPECT_EQ(tutorial.CurrentState(), UI::LootboxTutorialOverlay::TutorialState::CollectLootbox);
    EXPECT_TRUE(collect.ActiveSelf());
    EXPECT_FALSE(open.ActiveSelf());

    ASSERT_TRUE(player.Await(player.backend->GiveCountdownReward()));
    ASSERT_TRUE(player.Await(player.backend->Refresh()));
    counter.text = "1";
    player.Frames(2);
    EXPECT_EQ(tutorial.CurrentState(), UI::LootboxTutorialOverlay::TutorialState::OpenLootbox);
    EXPECT_TRUE(tutorial.CollectedLootbox());
    EXPECT_FALSE(collect.ActiveSelf());
    EXPECT_TRUE(open.ActiveSelf());
    EXPECT_FALSE(player.backend->GetOnboardingState().lootboxTutorialComplete); // Not before the box opens.
}

} // namespace
