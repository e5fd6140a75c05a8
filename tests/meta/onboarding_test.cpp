#include "client/flow/lobby/lobby.h"
#include "client/flow/matchmaking/matchmaking_overlay.h"
#include "client/meta/onboarding/rookie_tutorial_overlay.h"
#include "client/meta/onboarding/tutorial_overlay.h"
#include "client/meta/social/user_names.h"
#include "platform/engine/widgets/button.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;
using Step = UI::TutorialOverlay::Step;
using Stage = RookieTutorialOverlay::Stage;

namespace {

TEST(UserNames, ChecksLengthSpacesAndCharactersInThatOrder) {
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
    metatest::Server server;
    metatest::Player player{server, "road-new-0001"};
    engine::Object& lobbyObject = player.world->CreateObject("Lobby");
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

    bool Set(const char* flag) { return player.Await(player.backend->SetOnboardingState(flag, true)); }
};

TEST(Onboarding, EachFlagOpensTheNextStepAndNothingMovesBeforeTheBackend) {
    Road road;
    road.player.Frames(2);
    EXPECT_EQ(road.director.LastStep(), Step::Waiting);
    ASSERT_TRUE(road.player.BringUp());
    UI::Lobby::ShowScreen();
    road.player.Frames(2);
    EXPECT_EQ(road.director.LastStep(), Step::Username);
    EXPECT_TRUE(road.director.usernameOverlay.Get()->ActiveSelf());
    road.director.usernameOverlay.Get()->GetComponent<UI::UsernameOverlay>()->ContinuePressed();
    road.player.Frames(2);
    EXPECT_EQ(road.director.LastStep(), Step::PracticeMatch);
    EXPECT_TRUE(road.director.tutorialGame.Get()->ActiveSelf());
    ASSERT_TRUE(road.Set("controlsLearned"));
    ASSERT_TRUE(road.Set("practiceGameComplete"));
    road.player.Frames(2);
    // The hero tutorial waits for the first reward of the victory road.
    EXPECT_EQ(road.director.LastStep(), Step::HeroTutorial);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::None);
    ASSERT_TRUE(road.player.Await(road.player.backend->AddMedals(10)));
    ASSERT_TRUE(road.player.Await(road.player.backend->Refresh()));
    road.player.Frames(2);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad);
}

TEST(Onboarding, TheHeroTutorialWaitsForItsButtonsWhereThePlayerMustAct) {
    Road road;
    ASSERT_TRUE(road.player.BringUp());
    for (const char* flag : {"setUsernameComplete", "controlsLearned", "practiceGameComplete"})
        ASSERT_TRUE(road.Set(flag));
    ASSERT_TRUE(road.player.Await(road.player.backend->AddMedals(10)));
    ASSERT_TRUE(road.player.Await(road.player.backend->Refresh()));
    UI::Lobby::ShowScreen();
    road.player.Frames(2);
    ASSERT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad);
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::OpenVictoryRoad); // Only its button moves it on.
    road.rookie.NextStage();
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::CollectRookie);
    road.rookie.SetStage(Stage::ShowAllHeroes);
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::ShowAllHeroes);
    road.rookie.NextStage();
    road.player.Frames(30);
    EXPECT_EQ(road.rookie.GetCurrentStage(), Stage::SelectRookieCard);
    road.rookie.NextStage();
    for (int index : {2, 0, 0, 1, 2}) road.rookie.AbilityPressed(index); // Out of order presses do nothing.
    EXPECT_EQ(road.rookie.NextAbilityIndex(), 3);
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

} // namespace
