/*
 * Checks the onboarding rules by their state and not by pictures: username errors, the order of
 * tutorial steps, the hero tutorial's stages, what stays hidden during the walkthrough, objective
 * texts and unlock bars. The walkthrough tests share Road, set flags on a real server through it
 * and then run a few frames before they look at the result. The objective tests and the count test
 * need just a bare world and fill their components by hand. The last test reads its bars from the
 * screen templates.
 */
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/user_names.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/match/controls/touch_input.h"
#include "client/meta/onboarding/disable_during_walkthrough.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/tutorial_objective_text.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "client/meta/progression/unlock_progress_bar.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace client;
using Step = UI::TutorialOverlay::Step;
using Stage = RookieTutorialOverlay::Stage;

namespace {

TEST(UserNames, ChecksLengthSpacesAndCharactersInThatOrder) {
    // A null error means the name is accepted. The long name has 17 letters, one too many, and the
    // empty one gets a message of its own and not the one for short names. "a b c" has 5
    // characters, so its length passes and the space is reported. A tab is ASCII, yet it gets the
    // message for non-ASCII characters and not the one for spaces.
    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"", "Please enter a username."},
        {"abc", "Username must be at least 4 characters."},
        {"abcdefghijklmnopq", "Username must be at most 16 characters."},
        {"a b c", "Username cannot contain spaces"},
        {"caf\xc3\xa9", "Username cannot contain non-ascii characters (will come later!)"},
        {"tab\there", "Username cannot contain non-ascii characters (will come later!)"},
        {"Lamp_Lighter-9", nullptr},
        {"<b>bold</b>", nullptr},
    };
    for (const auto& c : cases) {
        const auto error = UI::CustomUsernameOverlay::CheckName(c.name);
        if (c.error)
            EXPECT_EQ(error, c.error) << c.name;
        else
            EXPECT_FALSE(error) << c.name;
    }
}

/// The lobby's onboarding parts on a player with a fresh account.
struct Road {
    // The order of members matters, as each is built from those above it: the player from the
    // server, the lobby in the player's world, and the two tutorial references from the overlay
    // screen once it is instantiated.
    metatest::Server server;
    metatest::Player player{server, "road-new-0001"};
    engine::Object& lobbyObject = player.world->CreateObject("Lobby");
    // The lobby is put together by hand with an empty panel, which is enough to show and hide it.
    // The matchmaking overlay is created along with it.
    UI::Lobby& lobby = [this]() -> UI::Lobby& {
        engine::Object& panel = player.world->CreateObject("Lobby panel", &lobbyObject);
        auto& made = lobbyObject.AddComponent<UI::Lobby>();
        made.panel = &panel;
        player.world->CreateObject("Matchmaking").AddComponent<MatchmakingOverlay>();
        return made;
    }();
    engine::Object& overlayObject = player.Screen("meta/screens/tutorial_overlay.json");
    UI::TutorialOverlay& director = *UI::TutorialOverlay::Instance();
    RookieTutorialOverlay& rookie = *overlayObject.GetComponentInChildren<RookieTutorialOverlay>(true);

    // Returns once the server has answered. The director still needs a frame or two to act on the
    // flag, so tests call Frames after it.
    bool Set(const char* flag) { return player.Await(player.backend->SetOnboardingState(flag, true)); }
};

TEST(Onboarding, EachFlagOpensTheNextStepAndNothingMovesBeforeTheBackend) {
    Road road;
    road.player.Frames(2);
    // Frames alone leave the director waiting; it takes the backend and the shown lobby to reach
    // the first step.
    EXPECT_EQ(road.director.LastStep(), Step::Waiting);
    ASSERT_TRUE(road.player.BringUp());
    UI::Lobby::ShowScreen();
    road.player.Frames(2);
    EXPECT_EQ(road.director.LastStep(), Step::Username);
    EXPECT_TRUE(road.director.usernameOverlay.Get()->ActiveSelf());
    // The test sets no flag for this step: pressing the prompt's own button has to complete it.
    road.director.usernameOverlay.Get()->GetComponent<UI::UsernameOverlay>()->ContinuePressed();
    road.player.Frames(2);
    EXPECT_EQ(road.director.LastStep(), Step::PracticeMatch);
    EXPECT_TRUE(road.director.tutorialGame.Get()->ActiveSelf());
    // The practice step is left after both flags are set.
    ASSERT_TRUE(road.Set("controlsLearned"));
    ASSERT_TRUE(road.Set("practiceGameComplete"));
    road.player.Frames(2);
    // The hero tutorial waits for the first reward of the victory road.
    EXPECT_EQ(road.director.LastStep(), Step::HeroTutorial);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::None);
    // Ten medals are enough for the first reward in the baked catalogue, as the stage reached
    // below shows.
    ASSERT_TRUE(road.player.Await(road.player.backend->AddMedals(10)));
    ASSERT_TRUE(road.player.Await(road.player.backend->Refresh()));
    road.player.Frames(2);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad);
}

TEST(Onboarding, TheHeroTutorialWaitsForItsButtonsWhereThePlayerMustAct) {
    Road road;
    ASSERT_TRUE(road.player.BringUp());
    // Sets every flag before the hero tutorial, so the director goes straight there once the lobby
    // is shown.
    for (const char* flag : {"setUsernameComplete", "controlsLearned", "practiceGameComplete"})
        ASSERT_TRUE(road.Set(flag));
    ASSERT_TRUE(road.player.Await(road.player.backend->AddMedals(10)));
    ASSERT_TRUE(road.player.Await(road.player.backend->Refresh()));
    UI::Lobby::ShowScreen();
    road.player.Frames(2);
    ASSERT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad);
    // Its banner points at the lobby: a page opened over the lobby hides it, going back shows it again.
    engine::Object* banner = road.overlayObject.Find("Rookie/Open road");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    UI::Lobby::HideScreen();
    road.player.Frames(1);
    EXPECT_FALSE(banner->ActiveSelf());
    UI::Lobby::ShowScreen();
    road.player.Frames(1);
    EXPECT_TRUE(banner->ActiveSelf());
    // 30 frames are 0.6 s, time enough to show up a stage that moves on by itself.
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad); // Only its button moves it on.
    road.rookie.NextStage();
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::CollectRookie);
    // Jumps over the collecting stage, which would need the reward screens.
    road.rookie.SetStage(Stage::ShowAllHeroes);
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::ShowAllHeroes);
    // The roster is installed before the card stage is entered, since the overlay's card is filled
    // from it. The taught hero stands second, so taking the first one would fail.
    RoomCatalogue heroes;
    heroes.heroes = {{"tarvick", "hero/tarvick", "Tarvick", true}, {"yssolin", "hero/yssolin", "Yssolin", false}};
    RoomCatalogue::Install(heroes);
    road.rookie.NextStage();
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::SelectRookieCard);
    // The overlay draws the taught hero's own card beside its hint.
    const UI::HeroSelectable* card = road.rookie.overlayCard.Get();
    ASSERT_NE(card, nullptr);
    const auto& shown = card->GetDisplayedHero();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->guid, "hero/yssolin");
    EXPECT_EQ(card->heroName.Get()->text, "Yssolin");
    EXPECT_TRUE(card->GetObject().ActiveInHierarchy());
    // Cleared first, so that the value checked below can only have been written by this NextStage.
    MenuStateSingleton::selectedHeroDescriptionHero.clear();
    road.rookie.NextStage();
    // The card opens the page of the hero whose token the first reward grants.
    EXPECT_EQ(MenuStateSingleton::selectedHeroDescriptionHero, "hero/yssolin");
    // The overlay's copies of the ability buttons mark the next one to press, and only that one.
    const auto marked = [&road] {
        std::string on;
        for (const auto& button : road.rookie.abilityButtons)
            on += button.glow.Get()->ActiveSelf() && button.arrow.Get()->ActiveSelf() ? '1' : '0';
        return on;
    };
    road.player.Frames(1);
    EXPECT_EQ(marked(), "1000");
    // The tutorial expects index 0 first: 2 is ignored, 0 moves it to 1, the second 0 is ignored,
    // then 1 and 2 are taken in turn, which leaves 3 as the next.
    for (int index : {2, 0, 0, 1, 2}) road.rookie.AbilityPressed(index); // Out of order presses do nothing.
    EXPECT_EQ(road.rookie.NextAbilityIndex(), 3);
    road.player.Frames(1);
    EXPECT_EQ(marked(), "0001");
    road.rookie.AbilityPressed(3);
    road.player.Frames(2); // The description is closed: on to the end, through the hero description.
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::ExitTryRookie);
    // Each stage that waits for the player shows an overlay with a button bound to NextStage.
    for (const auto& mapping : road.rookie.overlays)
        for (std::int32_t stage : mapping.stages)
            if (stage == 1 || stage == 4 || stage == 5) {
                ASSERT_NE(mapping.obj.Get(), nullptr);
                EXPECT_NE(mapping.obj.Get()->GetComponentInChildren<engine::Button>(true), nullptr) << stage;
            }
}

TEST(Onboarding, WhatWaitsForTheWalkthroughShowsOnceItAndTheNameAreDone) {
    Road road;
    // Makes a new object on each call, so every answer comes from a component that starts under
    // the flags of that moment. Learned controls alone still give false; the name has to be set as
    // well.
    const auto made = [&road] {
        engine::Object& object = road.player.world->CreateObject("Battle");
        object.AddComponent<DisableDuringWalkthrough>();
        road.player.Frames(2);
        return object.ActiveSelf();
    };
    EXPECT_TRUE(made()); // Before the backend is ready nothing is decided.
    ASSERT_TRUE(road.player.BringUp());
    ASSERT_TRUE(road.Set("controlsLearned"));
    EXPECT_FALSE(made());
    ASSERT_TRUE(road.Set("setUsernameComplete"));
    EXPECT_TRUE(made());
}

TEST(TutorialObjectives, LeavingObjectivesReportsEachInOrderHidesTheirObjectsAndEndsOnTheFinalText) {
    auto world = backendtest::MakeWorld();
    engine::Object& root = world->CreateObject("Objectives");
    auto& text = world->CreateObject("Text", &root).AddComponent<engine::Text>();
    std::vector<engine::Object*> shown;
    auto& objectives = root.AddComponent<TutorialObjectiveText>();
    for (const char* name : {"walk", "shoot", "win"}) {
        engine::Object& marker = world->CreateObject(name, &root);
        // Hidden from the start, so that finding it active later proves that ShowObjective
        // switched it on.
        marker.SetActive(false);
        shown.push_back(&marker);
        // Without touch controls the touch wording is never shown.
        objectives.objectives.push_back({name,
                                         std::nullopt,
                                         {},
                                         std::nullopt,
                                         {},
                                         {&marker},
                                         std::string("Do ") + name,
                                         std::string("Tap ") + name});
    }
    objectives.text = &text;
    objectives.finalText = "Done";
    objectives.ShowObjective(0);
    EXPECT_EQ(text.text, "Do walk");
    EXPECT_TRUE(shown[0]->ActiveSelf());
    // Two done in one frame: the first's objects hide and the third's show.
    objectives.ShowObjective(2);
    EXPECT_EQ(text.text, "Do win");
    EXPECT_FALSE(shown[0]->ActiveSelf());
    EXPECT_TRUE(shown[2]->ActiveSelf());
    objectives.ShowObjective(7); // Past the end counts as all done.
    EXPECT_EQ(text.text, "Done");
    EXPECT_FALSE(shown[2]->ActiveSelf());
    // There are three objectives, so 7 is brought down to 3, one past the last index.
    EXPECT_EQ(objectives.lastObjectiveIdx, 3);
    // A frame without a match empties the text; the same objective brings it back.
    text.text.clear();
    objectives.ShowObjective(3);
    EXPECT_EQ(text.text, "Done");
}

TEST(TutorialObjectives, AllowOnlyTheTaughtAbilityButtonsMarkTheOneTheyPointAtAndSayWhatTouchOffers) {
    auto world = backendtest::MakeWorld();
    // Twice the canvas's reference size in each direction, so one canvas unit is two pixels; the
    // expected ring offset depends on it.
    world->SetScreenSize({1280, 720});
    engine::Object& root = world->CreateObject("Objectives");
    auto& canvas = root.AddComponent<engine::UiCanvas>();
    canvas.referenceResolution = {640, 360};
    engine::Object& ring = world->CreateObject("Ring", &root);
    auto& place = ring.AddComponent<engine::RectTransform>();
    ring.SetActive(false);
    // With touch controls in the world, objectives use their touch wording.
    auto& buttons = world->CreateObject("Touch").AddComponent<TouchInput>();
    auto& objectives = root.AddComponent<TutorialObjectiveText>();
    auto& text = world->CreateObject("Text", &root).AddComponent<engine::Text>();
    objectives.text = &text;
    objectives.abilityHighlightObject = &ring;
    // The first objective points at button 0 and allows it alone. The second points at none,
    // allows all four and has an empty touch text.
    objectives.objectives = {{"dash", std::nullopt, {}, 0, {0}, {}, "Press Q", "Tap the ringed button"},
                             {"all", std::nullopt, {}, std::nullopt, {0, 1, 2, 3}, {}, "Everything", ""}};
    // One digit per skill button in order, '1' where it can be pressed.
    const auto allowed = [&] {
        std::string shown;
        for (const SkillButton& button : buttons.Buttons()) shown += button.IsInteractable() ? '1' : '0';
        return shown;
    };
    objectives.ShowObjective(0);
    EXPECT_EQ(allowed(), "1000");
    EXPECT_EQ(text.text, "Tap the ringed button");
    ASSERT_TRUE(ring.ActiveSelf());
    // The ring sits on the first button: pixels from the bottom left become canvas units from the top left.
    const glm::vec2 centre = buttons.Buttons()[0].rectTransform.Centre();
    // The y axis is turned over and both values are halved: a centre at (1100, 100) pixels would
    // become (1100, 620) / 2 = (550, 310).
    EXPECT_EQ(place.offset, glm::vec2(centre.x, 720 - centre.y) / 2.0f);
    objectives.ShowObjective(1);
    EXPECT_EQ(allowed(), "1111");
    EXPECT_FALSE(ring.ActiveSelf());
    EXPECT_EQ(text.text, "Everything") << "no touch wording: the one text serves both";
}

TEST(UnlockProgress, CountsHeldAgainstNeededAndCallsWhatNeedsNothingUnlocked) {
    auto world = backendtest::MakeWorld();
    engine::Object& bar = world->CreateObject("Bar");
    auto& text = world->CreateObject("Count", &bar).AddComponent<engine::Text>();
    auto& progress = bar.AddComponent<UI::UnlockProgressBar>();
    progress.unlockProgressText = &text;
    // More than needed is capped, so 5 of 3 reads "3/3". With nothing needed the text is
    // "Unlocked", whatever is held.
    const struct {
        std::int32_t held, needed;
        const char* shown;
    } cases[] = {{0, 3, "0/3"}, {2, 3, "2/3"}, {5, 3, "3/3"}, {0, 0, "Unlocked"}, {4, 0, "Unlocked"}};
    for (const auto& c : cases) {
        progress.Set(c.held, c.needed);
        EXPECT_EQ(text.text, c.shown) << c.held << "/" << c.needed;
    }
}

/// The contrast ratio of two colours by their relative luminance: 1 for equal ones, 21 for black on white.
float Contrast(glm::vec4 a, glm::vec4 b) {
    // Alpha plays no part. The three weights add up to 1, so white has a luminance of 1 and black
    // of 0.
    const auto luminance = [](glm::vec4 c) {
        // Undoes the sRGB curve, which is a straight line near black and a power above it: 0.03
        // gives about 0.0023, and 0.5 gives about 0.214.
        const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
    };
    const float x = luminance(a), y = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The added
    // 0.05 keeps the divisor above zero for black: 1.05 / 0.05 = 21.
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// Every authored bar changes its fill's colour once the hero is complete, wherever the menus show one, and its
// count reads on the fill of either state as on the empty track, since the count spans both ("1/2" half on each).
TEST(UnlockProgress, EveryAuthoredBarColoursItsFillByCompletionAndItsCountReadsOnIt) {
    metatest::Server server;
    metatest::Player player(server, "bars-device-0001");
    engine::Object& hidden = player.world->CreateObject("Hidden");
    hidden.SetActive(false); // Built, never shown: only the bars' wiring is read.
    for (const char* file : {"meta/screens/rewards_screen.json", "meta/screens/rewards_summary_screen.json",
                             "meta/screens/reward_card_hero.json", "meta/screens/hero_selection.json",
                             "meta/screens/hero_description.json", "meta/screens/tutorial_overlay.json"}) {
        // The parent is inactive, so inactive children have to be asked for.
        const auto bars = player.Screen(file, &hidden).GetComponentsInChildren<UI::UnlockProgressBar>(true);
        // A template without a bar would let the loop below pass without checking anything.
        ASSERT_FALSE(bars.empty()) << file;
        for (UI::UnlockProgressBar* bar : bars) {
            const engine::ImageView* fill = bar->sliderFill.Get();
            ASSERT_NE(fill, nullptr) << file;
            // One of two is incomplete and two of two is complete; the fill must take exactly the
            // colour authored for each state.
            bar->Set(1, 2);
            EXPECT_EQ(fill->colour, bar->colorIfIncomplete) << file;
            bar->Set(2, 2);
            EXPECT_EQ(fill->colour, bar->colorIfComplete) << file;
            const engine::Text* count = bar->unlockProgressText.Get();
            ASSERT_NE(count, nullptr) << file;
            const engine::ImageView* track = bar->unlockProgress.Get()->GetObject().GetComponent<engine::ImageView>();
            ASSERT_NE(track, nullptr) << file;
            // The count must stand out from all three colours. White on a mid grey of 0.5 would
            // pass with 1.05 / 0.264, about 4.0, while on a grey of 0.7 it would fail with about
            // 2.1.
            for (const glm::vec4 under : {bar->colorIfIncomplete, bar->colorIfComplete, track->colour})
                EXPECT_GE(Contrast(count->colour, under), 3.0f)
                    << file << ": the count on " << under.x << ", " << under.y << ", " << under.z;
        }
    }
}

} // namespace
