/*
 * Drives screens that are shown, hidden, toggled and destroyed through static calls on their type,
 * which act on that type's one current instance. A screen records the hooks it receives in calls,
 * with a trailing 1 while the first show or hide is still due and 0 afterwards, and LogLines
 * captures what was logged. The navigation tests add an animator whose state behaviour shows and
 * hides FrontScreen, loading the menu scene first when the match scene is active.
 */
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

#include <utility>

using namespace menu_test;
using client::UI::Screen;
using testing::ElementsAre;

namespace {

// The current instance belongs to the type, so a second type is needed to have two screens up at
// once.
class NestedScreen : public RecordingScreen<NestedScreen> {
public:
    BOOST_DESCRIBE_CLASS(NestedScreen, (client::UI::Screen<NestedScreen>), (), (), ())
};
class Unused : public RecordingScreen<Unused> {
public:
    BOOST_DESCRIBE_CLASS(Unused, (client::UI::Screen<Unused>), (), (), ())
};

/// Adds a screen of class T to `object` with a new panel child, filled before it is created, as data does.
template <class T>
T& AddScreen(engine::World& world, engine::Object& object) {
    object.SetActive(false);
    engine::Object& panel = world.CreateObject(object.Name() + " panel", &object);
    auto& screen = object.AddComponent<T>();
    screen.panel = &panel;
    // The screen starts up here, with its panel in place, and hides itself; that is the "hide 1"
    // at the head of the recorded calls.
    object.SetActive(true);
    return screen;
}

/// A world with screens made in code: a screen object and its panel child.
class ScreenTest : public testing::Test {
protected:
    ScreenTest() { RegisterTypes(); }

    template <class T>
    T& MakeScreen(std::string name, engine::Object* parent = nullptr) {
        return AddScreen<T>(world_, world_.CreateObject(std::move(name), parent));
    }

    engine::World world_;
    LogLines log_;
};

TEST_F(ScreenTest, ShowAndHideLogOnlyChangesAndPassFirstOnlyOnceAfterAReset) {
    auto& front = MakeScreen<FrontScreen>("Front");
    EXPECT_THAT(front.calls, ElementsAre("hide 1"));
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    log_.lines.clear();

    FrontScreen::ShowScreen();
    FrontScreen::ShowScreen();
    FrontScreen::ShowScreen(true);
    EXPECT_TRUE(FrontScreen::IsScreenVisible());
    FrontScreen::HideScreen();
    FrontScreen::HideScreen();
    // Passing false leaves the hidden screen hidden, so the first toggle shows it and the second
    // hides it again.
    FrontScreen::ShowScreen(false);
    FrontScreen::ToggleScreen();
    front.ToggleScreenInstance();

    // A hook can run without a change of visibility: six hooks since the log was cleared stand
    // against four log lines.
    EXPECT_THAT(front.calls, ElementsAre("hide 1", "show 1", "show 0", "hide 0", "hide 0", "show 0", "hide 0"));
    EXPECT_THAT(log_.lines,
                ElementsAre("Show FrontScreen", "Hide FrontScreen", "Show FrontScreen", "Hide FrontScreen"));
}

TEST_F(ScreenTest, ANewerInstanceReplacesTheOlderOneAndStartsHidden) {
    auto& first = MakeScreen<FrontScreen>("First");
    FrontScreen::ShowScreen();
    // Taken while the first screen is current; the object can still be asked after its
    // replacement, before the next frame runs.
    engine::Object& firstObject = first.GetObject();

    auto& second = MakeScreen<FrontScreen>("Second");

    EXPECT_TRUE(firstObject.IsDestroyed());
    EXPECT_EQ(FrontScreen::Instance(), &second);
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    world_.RunFrame(0.1f);
    EXPECT_EQ(world_.FindAll<FrontScreen>(true).size(), 1u);
}

TEST_F(ScreenTest, AMissingInstanceWarnsOnShowAndIsIgnoredOtherwise) {
    Unused::ShowScreen();
    Unused::HideScreen();
    Unused::DestroyScreen();
    Unused::ToggleScreen();
    // One warning is from ShowScreen and one from ToggleScreen, which goes through ShowScreen when
    // nothing is visible. Hiding and destroying stay silent.
    EXPECT_THAT(log_.lines, ElementsAre("Called Unused.ShowScreen when Instance == null",
                                        "Called Unused.ShowScreen when Instance == null"));

    auto& screen = MakeScreen<Unused>("Unused");
    Unused::ShowScreen();
    Unused::DestroyScreen();
    // The reference is read before the next frame removes the screen, though Instance is cleared
    // at once.
    EXPECT_EQ(screen.calls.back(), "destroy");
    EXPECT_EQ(Unused::Instance(), nullptr);
    EXPECT_FALSE(Unused::IsScreenVisible());
    world_.RunFrame(0.1f);
    EXPECT_TRUE(world_.FindAll<Unused>(true).empty());
}

TEST_F(ScreenTest, ARefusingScreenStaysHiddenAndKeepsItsFirstShow) {
    auto& front = MakeScreen<FrontScreen>("Front");
    front.canShow = false;
    FrontScreen::ShowScreen();
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    front.canShow = true;
    FrontScreen::ShowScreen();
    // The refused show ran no hook and did not use up the first one, so the accepted show still
    // gets 1.
    EXPECT_THAT(front.calls, ElementsAre("hide 1", "show 1"));
}

TEST_F(ScreenTest, ACascadingResetHidesEachActiveNestedScreenOnceAndRearmsTheirFirstShow) {
    auto& outer = MakeScreen<FrontScreen>("Outer");
    // Placed under the outer panel so that the outer reset reaches it.
    auto& nested = MakeScreen<NestedScreen>("Nested", outer.panel.Get());
    FrontScreen::ShowScreen();
    NestedScreen::ShowScreen();
    // Clears the start-up entries, so the "hide 1" expected below can come from the reset alone.
    outer.calls.clear();
    nested.calls.clear();

    outer.ResetScreenToStartState(true);
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    EXPECT_FALSE(NestedScreen::IsScreenVisible());
    FrontScreen::ShowScreen();
    NestedScreen::ShowScreen();
    EXPECT_THAT(outer.calls, ElementsAre("hide 1", "show 1"));
    EXPECT_THAT(nested.calls, ElementsAre("hide 1", "show 1"));
}

/// A menu scene with one screen bound to a state, and a match scene; the driver's object survives loads.
class NavigationStateTest : public ScreenTest {
protected:
    void SetUp() override {
        world_.Scenes().Add(
            "Menu", [](engine::World& w, engine::Scene&) { AddScreen<FrontScreen>(w, w.CreateObject("Front")); });
        world_.Scenes().Add("Match", [](engine::World&, engine::Scene&) {});
        world_.LoadScene("Menu");
        engine::Object& navigation = world_.CreateObject("Navigation");
        animator_ = &navigation.AddComponent<engine::Animator>();
        navigation.AddComponent<client::MenuUIAnimator>();
        // Front is reached by a trigger and left by a bool. With through set beforehand, both
        // transitions can pass in one evaluation.
        animator_->SetController(ControllerFrom(R"({
          "parameters": [{"name": "go", "type": "Trigger"}, {"name": "through", "type": "Bool"}],
          "layers": [{"name": "Menu", "states": [{"name": "Idle"},
                        {"name": "Front", "behaviours": ["FrontScreenBehavior"]}, {"name": "Beyond"}],
                      "transitions": [{"from": "Idle", "to": "Front", "conditions": [{"parameter": "go"}]},
                                      {"from": "Front", "to": "Beyond", "conditions": [{"parameter": "through"}]}]}]})"));
        world_.RunFrame(0.1f);
    }
    engine::Animator* animator_ = nullptr;
};

TEST_F(NavigationStateTest, AStateEnteredInAMatchReloadsTheMenuAndShowsItsScreenAfterTheLoad) {
    world_.LoadScene("Match");
    world_.RunFrame(0.1f);
    ASSERT_EQ(world_.ActiveScene().Name(), "Match");
    EXPECT_EQ(FrontScreen::Instance(), nullptr);

    client::MenuUIAnimator::Instance()->SetTrigger("go");
    world_.RunFrame(0.1f);
    ASSERT_EQ(world_.ActiveScene().Name(), "Menu");
    EXPECT_TRUE(FrontScreen::IsScreenVisible());
    // This is a new instance made by the load: its start-up hide comes first, and the show follows
    // in the same frame.
    EXPECT_THAT(FrontScreen::Instance()->calls, ElementsAre("hide 1", "show 1"));
}

TEST_F(NavigationStateTest, AStateLeftInTheEvaluationThatEnteredItShowsNothing) {
    animator_->SetBool("through", true);
    client::MenuUIAnimator::Instance()->SetTrigger("go");
    world_.RunFrame(0.1f);
    // Front was entered and left before anything was shown, so its screen has the start-up hide
    // alone.
    EXPECT_EQ(animator_->CurrentState().name, "Beyond");
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
    EXPECT_THAT(FrontScreen::Instance()->calls, ElementsAre("hide 1"));
}

TEST_F(NavigationStateTest, LeavingTheStateHidesItsScreen) {
    client::MenuUIAnimator::Instance()->SetTrigger("go");
    world_.RunFrame(0.1f);
    ASSERT_TRUE(FrontScreen::IsScreenVisible());
    animator_->SetBool("through", true);
    world_.RunFrame(0.1f);
    EXPECT_FALSE(FrontScreen::IsScreenVisible());
}

} // namespace
