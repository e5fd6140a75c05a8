/*
 * Drives the menu's navigation graph through its driver and checks the state, screens, sounds and
 * bools that result. One fixture loads the sample menu and presses its buttons; the other puts the
 * driver beside an animator running the small graph written out below. In both, a test sets a
 * trigger or bool, runs frames so that the graph can take it, and then reads the state. The driver
 * is reached through a static instance and its facts through a static source, so each fixture
 * clears that source when a test ends.
 */
#include "client/flow/menu/menu_ui_sound_singleton.h"
#include "platform/engine/widgets/button.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

using namespace menu_test;
using client::MenuUIAnimator;
using client::NavigationFacts;

namespace {

class SampleMenuTest : public testing::Test {
protected:
    // The frame run here means a test body begins with a state already entered: the first test
    // reads "Start" before it has done anything.
    SampleMenuTest() : menu_(world_) { world_.RunFrame(0.1f); }
    // The source is static and so not tied to this world; left set, it would go on answering for
    // the next test's driver.
    void TearDown() override { MenuUIAnimator::SetFactSource(nullptr); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) world_.RunFrame(1.0f / 60);
    }
    // Clicks the component directly, without pointer or hit-testing, so it also works on a button
    // whose screen is hidden. A failed assertion leaves only this helper, and the calling test
    // runs on.
    void Press(std::string_view path) {
        engine::Object* object = world_.Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    }
    std::string State() const { return MenuUIAnimator::Instance()->GetAnimator()->CurrentState().name; }
    std::string LastSound() const {
        const engine::SoundSource* source = client::MenuUISoundSingleton::Instance()->Source();
        return source ? source->clip : "";
    }

    engine::World world_;
    SampleMenu menu_;
};

TEST_F(SampleMenuTest, ButtonsMoveBetweenTheTwoScreensAndBackWithTheirSounds) {
    EXPECT_EQ(State(), "Start");
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    EXPECT_FALSE(PracticeScreen::IsScreenVisible());

    MenuUIAnimator::Instance()->SetLoaded(true);
    Frames();
    EXPECT_EQ(State(), "Front") << "the hub passes through within the frame";
    EXPECT_TRUE(FrontScreen::IsScreenVisible());

    Press("UI/Front/Panel/Play");
    Frames();
    EXPECT_EQ(State(), "Practice");
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    EXPECT_TRUE(PracticeScreen::IsScreenVisible());
    EXPECT_EQ(LastSound(), "ui_click.wav");

    Press("UI/Practice/Panel/Back");
    Frames();
    EXPECT_EQ(State(), "Front");
    EXPECT_TRUE(FrontScreen::IsScreenVisible());
    EXPECT_FALSE(PracticeScreen::IsScreenVisible());
    EXPECT_EQ(LastSound(), "ui_back.wav");
    // The digit tells the first call of a kind from later ones: the screen is hidden once before
    // it ever shows, shown on entering Front, hidden by Play, and shown again by Back.
    EXPECT_THAT(FrontScreen::Instance()->calls, testing::ElementsAre("hide 1", "show 1", "hide 0", "show 0"));
}

TEST_F(SampleMenuTest, ATriggerNothingTakesExpiresInsteadOfMovingTheMenuLater) {
    MenuUIAnimator& driver = *MenuUIAnimator::Instance();
    driver.SetLoaded(true);
    Frames();
    driver.Cancel(); // the front screen has no way to cancel
    Frames();
    // Practice does have a way out on cancel, as used further down, so a cancel still pending from
    // the front screen would be taken here within the three frames.
    driver.Singleplayer();
    Frames(3);
    EXPECT_EQ(State(), "Practice") << "a kept cancel would have sent the menu back at once";

    Press("UI/Front/Panel/Play"); // a hidden screen's button: its trigger finds no taker here
    Frames();
    driver.Cancel();
    Frames();
    EXPECT_EQ(State(), "Front");
    Frames(3);
    EXPECT_EQ(State(), "Front") << "the stale press did not move on again";
}

TEST_F(SampleMenuTest, ReloadingTheMenuKeepsOneDriverAndOneInstanceOfEachScreen) {
    MenuUIAnimator* driver = MenuUIAnimator::Instance();
    driver->SetLoaded(true);
    Frames();
    world_.LoadScene("Match");
    Frames();
    world_.LoadScene("Menu");
    Frames(2);
    // The same pointer, not just a count of one, shows that the first driver outlived both scene
    // loads and was not replaced.
    EXPECT_EQ(MenuUIAnimator::Instance(), driver);
    EXPECT_EQ(world_.FindAll<MenuUIAnimator>(true).size(), 1u);
    EXPECT_EQ(world_.FindAll<FrontScreen>(true).size(), 1u);
    EXPECT_EQ(world_.FindAll<PracticeScreen>(true).size(), 1u);
    EXPECT_EQ(FrontScreen::Instance(), world_.FindFirst<FrontScreen>(true));
}

TEST_F(SampleMenuTest, AnUnknownTriggerIsReportedAndParametersTheGraphLacksAreSkipped) {
    // Must exist before the trigger is set, since it collects only what is logged during its life.
    LogLines log;
    MenuUIAnimator& driver = *MenuUIAnimator::Instance();
    driver.SetInReward(true);
    driver.Ok();
    driver.UpdateWithoutAdvancingTime();
    EXPECT_THAT(log.lines, testing::Contains("The menu navigation has no trigger \"ok\""));
    EXPECT_EQ(State(), "Start");
}

/// A graph that has every bool the driver writes, and a loading state behind "loading game".
constexpr std::string_view FullGraph = R"({
  "parameters": [
    {"name": "connected to realtime"}, {"name": "launch walkthrough"}, {"name": "enable tutorial"},
    {"name": "admin"}, {"name": "in room"}, {"name": "in custom room"}, {"name": "pregame"}, {"name": "loaded"},
    {"name": "hero selection"}, {"name": "hero description"}, {"name": "victory road"},
    {"name": "loading game", "type": "Trigger"}],
  "layers": [{"name": "Menu", "states": [{"name": "Lobby"}, {"name": "Loading game"},
                                        {"name": "Road end", "behaviours": ["ExitVictoryRoad"]}],
              "transitions": [
                {"from": "Lobby", "to": "Loading game", "conditions": [{"parameter": "loading game"}]},
                {"from": "Lobby", "to": "Road end", "conditions": [{"parameter": "victory road"}]}]}]})";

class DriverTest : public testing::Test {
protected:
    DriverTest() {
        RegisterTypes();
        engine::Object& object = world_.CreateObject("Navigation");
        // The world owns the object and both components; the fixture keeps plain pointers. The
        // animator has its graph before the driver joins it and the first frame runs.
        animator_ = &object.AddComponent<engine::Animator>();
        animator_->SetController(ControllerFrom(FullGraph));
        driver_ = &object.AddComponent<MenuUIAnimator>();
        world_.RunFrame(0.1f);
    }
    void TearDown() override { MenuUIAnimator::SetFactSource(nullptr); }

    engine::World world_;
    engine::Animator* animator_ = nullptr;
    MenuUIAnimator* driver_ = nullptr;
};

TEST_F(DriverTest, FrameDrivenBoolsFollowTheServicesAndNeedThemReady) {
    // `set` names the bools expected to be true; every other name in `driven` must be false.
    struct Case {
        const char* name;
        NavigationFacts facts;
        std::vector<std::string_view> set;
    };
    const Case cases[] = {
        {"nothing ready, stored flags ignored",
         {.controlsLearned = false,
          .viewAsAdmin = true,
          .enableTutorial = true,
          .customRoomProperty = true,
          .preGameProperty = true},
         {}},
        {"backend ready, controls not learned, admin",
         {.backendInitialized = true, .viewAsAdmin = true},
         {"launch walkthrough", "admin"}},
        {"controls learned", {.backendInitialized = true, .controlsLearned = true}, {}},
        {"remote switch applied", {.remoteConfigInitialized = true, .enableTutorial = true}, {"enable tutorial"}},
        {"in a custom room at pre-game",
         {.connectedToRealtime = true, .inRoom = true, .customRoomProperty = true, .preGameProperty = true},
         {"connected to realtime", "in room", "in custom room", "pregame"}},
    };
    // Seven of the graph's eleven bools are rewritten from the facts. The other four (loaded, the
    // two hero bools and victory road) belong to callers.
    const std::vector<std::string_view> driven = {"connected to realtime",
                                                  "launch walkthrough",
                                                  "enable tutorial",
                                                  "admin",
                                                  "in room",
                                                  "in custom room",
                                                  "pregame"};
    // The cases share one world, so they also prove that bools are cleared: "admin" is true after
    // the second case and must be false after the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuUIAnimator::SetFactSource([facts = c.facts] { return facts; });
        world_.RunFrame(0.1f);
        for (std::string_view name : driven)
            EXPECT_EQ(animator_->GetBool(name), std::ranges::find(c.set, name) != c.set.end()) << name;
    }
}

TEST_F(DriverTest, CallerBoolsKeepTheirValueAndEitherHeroBoolMeansChoosingAHero) {
    EXPECT_FALSE(driver_->IsChoosingHero());
    driver_->SetHeroSelection(true);
    driver_->SetHeroDescription(true);
    world_.RunFrame(0.1f);
    EXPECT_TRUE(driver_->IsChoosingHero());
    driver_->SetHeroSelection(false);
    // Read without a frame in between: the answer follows the setter at once.
    EXPECT_TRUE(driver_->IsChoosingHero()) << "the description is still open";
    driver_->SetHeroDescription(false);
    EXPECT_FALSE(driver_->IsChoosingHero());
    driver_->SetLoaded(true);
    // The frame that rewrites the fact-driven bools must leave this one as the caller set it.
    world_.RunFrame(0.1f);
    EXPECT_TRUE(animator_->GetBool("loaded"));
}

TEST_F(DriverTest, LoadingEntersTheLoadingStateAtOnce) {
    driver_->Loading();
    // No frame has run since the call, so the call itself must advance the graph.
    EXPECT_EQ(animator_->CurrentState().name, "Loading game");
}

TEST_F(DriverTest, EnteringAStateThatEndsTheVictoryRoadClearsIt) {
    driver_->SetVictoryRoad(true);
    // One frame does both steps: the bool moves Lobby to "Road end", and that state's behaviour
    // clears the bool on entry. No transition leads out of "Road end", so the state can still be
    // read afterwards.
    world_.RunFrame(0.1f);
    EXPECT_EQ(animator_->CurrentState().name, "Road end");
    EXPECT_FALSE(animator_->GetBool("victory road"));
}

} // namespace
