/*
 * Exercises the hero screens: the order of the selection list, the spelling of ability names, the
 * lootbox tutorial and the ability demo clips. The first two check plain functions on values. The
 * tutorial runs against a test server and changes state as the player's backend gains a box, while
 * the demo tests run a small world in which the description page starts and stops a player and
 * hands its camera to a picture. In both, frames must run between a change and the check of its
 * effect.
 */
#include "client/assets/asset_db.h"
#include "client/meta/heroes/ability_demo.h"
#include "client/meta/heroes/hero_screens.h"
#include "client/meta/onboarding/lootbox_tutorial_overlay.h"
#include "platform/engine/engine_components.h"
#include "platform/engine/scene_drawing/graphics_types.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/world.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

// `held` out of `required` is the progress that the ordering uses; a requirement of 0 makes the
// hero free.
HeroInfo Hero(const std::string& name, std::int32_t held, std::int32_t required) {
    HeroInfo hero;
    hero.name = name;
    hero.held = held;
    hero.required = required;
    return hero;
}

TEST(HeroSelection, ClosestToUnlockedFirstWithTheRosterOrderAmongEquals) {
    // Progress is 1/4 for A and F, 2/4 for D and 1 for B, C and E, where E's 5 of 2 is capped.
    // That gives B, C, E, then D, then A, F, with ties left in roster order.
    const std::vector<HeroInfo> roster = {Hero("A", 1, 4), Hero("B", 0, 0), Hero("C", 3, 3),
                                          Hero("D", 2, 4), Hero("E", 5, 2), Hero("F", 1, 4)};
    std::string order;
    for (const HeroInfo& hero : UI::HeroSelectionAll::Ordered(roster)) order += hero.name;
    EXPECT_EQ(order, "BCEDAF"); // Complete, free and over-complete heroes all count as 1.
    EXPECT_TRUE(Hero("B", 0, 0).IsUnlocked());
    EXPECT_FALSE(Hero("A", 1, 4).IsUnlocked());
}

TEST(HeroDescription, AbilityNamesGetABlankBeforeEachInnerCapital) {
    // The first capital gets no blank, a name with a single capital is unchanged, and an empty
    // name stays empty.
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
    // The overlay switches these objects on and off with its state, so that only the current
    // step's pointer is active.
    tutorial.enableOnCollectLootbox = {&collect};
    tutorial.enableOnOpenLootbox = {&open};
    player.Frames(2);
    EXPECT_EQ(tutorial.CurrentState(), UI::LootboxTutorialOverlay::TutorialState::None); // Backend not ready.
    ASSERT_TRUE(player.BringUp());
    player.Frames(2);
    EXPECT_EQ(tutorial.CurrentState(), UI::LootboxTutorialOverlay::TutorialState::CollectLootbox);
    EXPECT_TRUE(collect.ActiveSelf());
    EXPECT_FALSE(open.ActiveSelf());

    // The reward is granted on the server, and Refresh() then brings the player's copy up to date.
    // The counter text is written by hand, so both agree on one box before the next frames run.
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

namespace {

/// An ability page over a world whose content folder holds one small demo clip.
struct AbilityPage {
    // The graphics types are registered and the content folder set before the page is built and
    // the clip looked up. The picture starts with alpha 0, which lets the tests tell its own tint
    // from the opaque white used during playback. `other` gets no demo path and serves as the
    // ability without a clip.
    AbilityPage() {
        engine::RegisterEngineComponents();
        engine::RegisterGraphicsTypes();
        AssetDB::SetContentFolder(metatest::Source / "tests" / "meta");
        engine::Object& panel = world.CreateObject("Ability");
        panel.SetActive(false); // Filled before its hooks run, as a template is.
        player = &panel.AddComponent<AbilityDemoPlayer>();
        picture = &world.CreateObject("Picture", &panel).AddComponent<engine::CameraImage>();
        picture->colour = {1, 1, 1, 0};
        description = &panel.AddComponent<UI::AbilityDescriptionUI>();
        description->videoPlayer = player;
        description->demoImage = picture;
        panel.SetActive(true);
        clip.name = "DemoClip";
        clip.demo = AbilityDemoPlayer::ClipOf(clip.name, AssetDB::ContentFolder());
        other.name = "Plain";
    }
    // The content folder is static, so it must be put back for the tests that follow.
    ~AbilityPage() { AssetDB::SetContentFolder(previous); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.RunFrame(1.0f / 30);
    }
    // Its initializer runs before the constructor's body, so it records the folder in use before
    // SetContentFolder() changes it.
    std::filesystem::path previous = AssetDB::ContentFolder();
    engine::World world;
    AbilityDemoPlayer* player = nullptr;
    engine::CameraImage* picture = nullptr;
    UI::AbilityDescriptionUI* description = nullptr;
    AbilityInfo clip;
    AbilityInfo other;
};

TEST(AbilityDemo, ClipsAreFoundByTheAbilityNameInLowerSnakeCase) {
    const std::filesystem::path folder = metatest::Source / "tests" / "meta";
    // DemoClip becomes demo_clip, and the path returned is relative to the content folder. A clip
    // whose file does not exist gives an empty string, as does an empty name.
    EXPECT_EQ(AbilityDemoPlayer::ClipOf("DemoClip", folder), "models/demos/demo_clip.json");
    EXPECT_EQ(AbilityDemoPlayer::ClipOf("NoSuchClip", folder), "");
    EXPECT_EQ(AbilityDemoPlayer::ClipOf("", folder), "");
}

TEST(AbilityDemo, PlaysWhileTheAbilityShowsAndStopsWhenClosedOrHidden) {
    AbilityPage page;
    ASSERT_FALSE(page.clip.demo.empty());
    // ShowAbility() returns whether the page is open afterwards: true here, and false when the
    // same ability is shown again.
    ASSERT_TRUE(page.description->ShowAbility(&page.clip));
    page.Frames(1);
    ASSERT_TRUE(page.player->IsPlaying());
    EXPECT_EQ(page.picture->camera.Get(), page.player->Camera());
    EXPECT_EQ(page.picture->colour, glm::vec4(1));

    // The same ability again closes the page, and the clip's scene goes with it.
    EXPECT_FALSE(page.description->ShowAbility(&page.clip));
    page.Frames(1);
    EXPECT_FALSE(page.player->IsPlaying());
    // The scene is looked up by name to show that its object has left the world, not just that
    // playback has ended.
    EXPECT_EQ(page.world.Find("Demo clip"), nullptr);

    // An ability without a clip shows the picture's own tint and nothing in it.
    ASSERT_TRUE(page.description->ShowAbility(&page.clip));
    // Switching to another ability keeps the page open, hence true, but must stop the clip that
    // the line above began.
    ASSERT_TRUE(page.description->ShowAbility(&page.other));
    page.Frames(1);
    EXPECT_FALSE(page.player->IsPlaying());
    EXPECT_EQ(page.picture->camera.Get(), nullptr);
    EXPECT_EQ(page.picture->colour.w, 0);

    ASSERT_TRUE(page.description->ShowAbility(&page.clip));
    page.Frames(1);
    // Hides the panel without going through ShowAbility(). Page and player are components of this
    // one object, so deactivating it has to end playback by itself.
    page.description->GetObject().SetActive(false);
    page.Frames(1);
    EXPECT_FALSE(page.player->IsPlaying());
}

} // namespace
