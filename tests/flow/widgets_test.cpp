/*
 * Drives menu widgets in a small engine world and checks what they do to clicks, transforms,
 * colours, sound clips and text. Most tests share a fixture that registers the component types,
 * fixes the screen size and runs one frame before the body starts; the connection test builds its
 * own world around a fake realtime service. The tests build objects, call pointer handlers
 * directly and advance time in exact steps with RunFrame, so the expected positions and angles
 * follow from the sum of those steps. Reading a widget before the frame that updates it would show
 * its old state.
 */
#include "client/flow/menu/animator_button.h"
#include "client/flow/menu/disable_button_when_disconnected.h"
#include "client/flow/menu/image_scroller.h"
#include "client/flow/menu/labeled_toggle.h"
#include "client/flow/menu/menu_motion.h"
#include "client/flow/menu/popup_dialog.h"
#include "client/flow/menu/random_audio_clip.h"
#include "client/flow/menu/scroll_view_button.h"
#include "platform/engine/data/template_library.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/image_view.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>

using namespace menu_test;

namespace {

// gtest constructs the fixture anew for each test, so objects left in the world do not reach the
// next one. The types are registered before a test can add a component or load a template. The
// screen size matters to the results: the drag limit and the width of the scrolled backdrop are
// computed from it.
class WidgetsTest : public testing::Test {
protected:
    WidgetsTest() {
        RegisterTypes();
        world_.SetScreenSize({1280, 720});
        world_.RunFrame(0.1f);
    }
    engine::World world_;
};

// Counts the callbacks it receives. It is a component because the button is handed the listener's
// object, not the listener, and has to find the interface on it.
struct Clicks : engine::Component, client::ScrollViewButtonListener {
    int count = 0;
    void ScrollViewButtonClicked(client::ScrollViewButton&) override { ++count; }
};

// The table brackets both limits. A hold of 0.5 s still clicks and 0.6 s does not; a move of 35
// pixels still clicks and exactly 36 does not. The tap moves (10, 10), about 14 pixels, so it is
// well inside.
TEST_F(WidgetsTest, AScrollListButtonClicksOnlyOnAQuickStillRelease) {
    struct Case {
        const char* name;
        float heldSeconds;
        glm::vec2 moved;
        bool interactable;
        int expected;
    };
    // 5 % of the smaller side of 1280 x 720 is 36 pixels.
    const Case cases[] = {
        {"tap", 0.2f, {10, 10}, true, 1},
        {"held too long", 0.6f, {0, 0}, true, 0},
        {"dragged away", 0.1f, {0, 36}, true, 0},
        {"just inside", 0.5f, {35, 0}, true, 1},
        {"not interactable", 0.1f, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own row and listener, so a count of 1 cannot come from an earlier
        // case, although the earlier objects stay in the world.
        engine::Object& object = world_.CreateObject("Row");
        auto& button = object.AddComponent<client::ScrollViewButton>();
        auto& listener = world_.CreateObject("Listener").AddComponent<Clicks>();
        button.callbackObjs.emplace_back(&listener.GetObject());
        button.SetInteractable(c.interactable);
        button.OnPointerDown({.pointerId = 0, .position = {100, 100}});
        // This frame is the hold: its length is the time that passes between press and release.
        world_.RunFrame(c.heldSeconds);
        button.OnPointerUp({.pointerId = 0, .position = glm::vec2(100, 100) + c.moved});
        EXPECT_EQ(listener.count, c.expected);
        // The release clears the pressed state whether or not it counted as a click, so the row
        // can be pressed again.
        EXPECT_FALSE(button.IsPressed());
    }
}

TEST_F(WidgetsTest, AScrollListButtonIgnoresASecondFingerUntilTheFirstIsUp) {
    auto& button = world_.CreateObject("Row").AddComponent<client::ScrollViewButton>();
    auto& listener = world_.CreateObject("Listener").AddComponent<Clicks>();
    button.callbackObjs.emplace_back(&listener.GetObject());
    button.OnPointerDown({.pointerId = 1, .position = {100, 100}});
    // The second press must neither take over the button nor replace the stored start. If it did,
    // the first finger's release at (101, 100) would be measured from (400, 400), over 400 pixels
    // away, and would not click.
    button.OnPointerDown({.pointerId = 2, .position = {400, 400}});
    // By itself this is a perfect tap, with no movement and no delay; only the pointer id tells
    // the button to ignore it.
    button.OnPointerUp({.pointerId = 2, .position = {400, 400}});
    EXPECT_EQ(listener.count, 0);
    EXPECT_TRUE(button.IsPressed());
    button.OnPointerUp({.pointerId = 1, .position = {101, 100}});
    EXPECT_EQ(listener.count, 1);
}

TEST_F(WidgetsTest, TheArrowReachesItsTargetAfterOneLegAndIsBackAfterTheNext) {
    engine::Object& object = world_.CreateObject("Arrow");
    // The object stays inactive until the target and frequency are set, so the animator does not
    // begin its work with an empty destination.
    object.SetActive(false);
    auto& own = object.AddComponent<engine::RectTransform>();
    own.offset = {0, 0};
    auto& target = world_.CreateObject("Target").AddComponent<engine::RectTransform>();
    target.offset = {100, 50};
    auto& arrow = object.AddComponent<client::UIArrowAnimator>();
    arrow.dstPosition = &target;
    arrow.frequency = 1;
    object.SetActive(true);
    // Steps of 0.125 s are exact in binary, so the sums carry no rounding error and the offsets
    // can be compared with EXPECT_EQ.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) world_.RunFrame(0.125f);
    };
    // With a frequency of 1 a leg lasts one second. Four steps make 0.5 s, half of the way to
    // (100, 50); four more complete the leg.
    run(4);
    EXPECT_EQ(own.offset, glm::vec2(50, 25));
    run(4);
    EXPECT_EQ(own.offset, glm::vec2(100, 50));
    // The way back is given nine steps, one more than the eight that fill a leg.
    run(9);
    EXPECT_EQ(own.offset, glm::vec2(0, 0)) << "the next leg brings it back";
}

TEST_F(WidgetsTest, AHopPeaksAtItsHeightHalfwayAndLandsWhereItStarted) {
    engine::Object& object = world_.CreateObject("Hop");
    object.SetPosition({3, 2, 1});
    // No field is set, so the test pins the defaults: a hop one unit high that lasts 0.5 s. The
    // peak is due at 0.25 s and the landing at 0.5 s. The start is taken from the object's own
    // height of 2, not from zero.
    object.AddComponent<client::VerticalArc>();
    const float start = 2;
    world_.RunFrame(0.25f); // starts and rises
    EXPECT_NEAR(object.Position().y, start + 1, 1e-4f);
    world_.RunFrame(0.25f);
    EXPECT_NEAR(object.Position().y, start, 1e-4f);
    world_.RunFrame(0.25f);
    EXPECT_NEAR(object.Position().y, start, 1e-4f) << "it stays after the hop";
    EXPECT_EQ(object.Position().x, 3);
}

TEST_F(WidgetsTest, ASpinnerTurnsAtItsSpeedAndRestartsUpright) {
    engine::Object& object = world_.CreateObject("Spinner");
    auto& image = object.AddComponent<engine::ImageView>();
    auto& spinner = object.AddComponent<client::SpinnerScript>();
    // A short frame lets the spinner start. The two rotations are then set back to zero, so the
    // next 0.5 s is measured from upright: 90 degrees a second gives 45. The image's angle runs
    // with the opposite sign.
    world_.RunFrame(0.01f);
    object.local.rotation = glm::quat(1, 0, 0, 0);
    image.rotation = 0;
    world_.RunFrame(0.5f);
    EXPECT_NEAR(object.local.EulerDegrees().z, 45, 1e-3f);
    EXPECT_NEAR(image.rotation, -45, 1e-3f) << "the drawn picture turns with it";
    // No frame runs between these calls and the checks, so the reset has to happen in the switch
    // itself and not in the next update.
    spinner.SetEnabled(false);
    spinner.SetEnabled(true);
    EXPECT_NEAR(object.local.EulerDegrees().z, 0, 1e-3f);
    EXPECT_NEAR(image.rotation, 0, 1e-3f);
}

TEST_F(WidgetsTest, TheBackdropScrollsAlongItsDirectionAsWideAsTheScreenAndStaysNearItsStart) {
    world_.CreateObject("Camera").AddComponent<engine::SceneCamera>();
    engine::Object& object = world_.CreateObject("Backdrop");
    object.SetActive(false);
    auto& image = object.AddComponent<engine::ImageView>();
    auto& scroller = object.AddComponent<client::ImageScroller>();
    scroller.image = &image;
    // The vector has length 5 and gives only the direction; the speed comes from scrollSpeed
    // alone. Without normalising, the first frame would move the picture five times as far.
    scroller.scrollVector = {3, 4};
    scroller.scrollSpeed = 5;
    scroller.scaleFactor = 2;
    object.SetActive(true);
    world_.RunFrame(0.1f);
    // 0.1 s at 5 tiles a second along (0.6, 0.8); a 16:9 screen shows 2 tiles high and 32/9 across.
    EXPECT_NEAR(image.uvRect.x, 0.3f, 1e-5f);
    EXPECT_NEAR(image.uvRect.y, 0.4f, 1e-5f);
    EXPECT_NEAR(image.uvRect.z - image.uvRect.x, 2 * 1280.0f / 720, 1e-4f);
    EXPECT_NEAR(image.uvRect.w - image.uvRect.y, 2, 1e-5f);
    // At 0.5 tiles a frame, 400 frames would carry the offset to about (120, 160) if nothing
    // pulled it back.
    for (int frame = 0; frame < 400; ++frame) {
        world_.RunFrame(0.1f);
        ASSERT_LE(scroller.lastScrollVector.x, 10) << frame;
        ASSERT_LE(scroller.lastScrollVector.y, 10) << frame;
    }
    // Past 10 the offset steps back one whole tile on both axes, so (10.5, 3) becomes (9.5, 2);
    // with y below -10 it steps forward by one on both. Whole tiles leave a repeating picture
    // looking the same. An x of -40 comes back unchanged.
    for (auto [offset, bounded] : {std::pair{glm::vec2{10.5f, 3}, glm::vec2{9.5f, 2}},
                                   {glm::vec2{2, 10.2f}, glm::vec2{1, 9.2f}},
                                   {glm::vec2{0, -10.5f}, glm::vec2{1, -9.5f}},
                                   {glm::vec2{-40, 0}, glm::vec2{-40, 0}}}) {
        const glm::vec2 got = client::ImageScroller::Bounded(offset);
        EXPECT_NEAR(got.x, bounded.x, 1e-5f) << offset.x << "," << offset.y;
        EXPECT_NEAR(got.y, bounded.y, 1e-5f) << offset.x << "," << offset.y;
    }
}

TEST_F(WidgetsTest, ARandomClipCanBeEitherOfTwo) {
    std::set<std::string> played;
    // If both clips are equally likely, 40 draws miss one of them about twice in 10^12 runs. The
    // set drops repeats and sorts, which is why the expected order is fixed.
    for (int i = 0; i < 40; ++i) {
        engine::Object& object = world_.CreateObject("Voice");
        object.AddComponent<engine::SoundSource>();
        object.AddComponent<client::RandomAudioClip>().clips = {"a.wav", "b.wav"};
        world_.RunFrame(0.01f);
        played.insert(object.GetComponent<engine::SoundSource>()->clip);
        world_.Destroy(object);
    }
    EXPECT_THAT(played, testing::ElementsAre("a.wav", "b.wav"));
}

TEST_F(WidgetsTest, TheLabelledToggleRowLightsItsMarkWhileOn) {
    // The row comes from the content folder of the source tree, so renaming its children Check,
    // Label or Toggle in that template breaks this test.
    engine::TemplateLibrary library(std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content");
    engine::Object& row = library.Instantiate(world_, "menu/labeled_toggle_row.json");
    auto& labeled = *row.GetComponent<client::LabeledToggle>();
    const engine::ImageView& mark = *row.Find("Check")->GetComponent<engine::ImageView>();
    labeled.SetText("Play again");
    labeled.SetIsOn(true);
    world_.RunFrame(0.1f);
    EXPECT_EQ(row.Find("Label")->GetComponent<engine::Text>()->text, "Play again");
    EXPECT_TRUE(row.Find("Toggle")->GetComponent<engine::Toggle>()->on);
    EXPECT_EQ(mark.colour, labeled.toggledColor);
    // Flips the inner toggle as a user would, to check the direction from toggle to row; SetIsOn
    // above covered row to toggle.
    row.Find("Toggle")->GetComponent<engine::Toggle>()->Flip();
    world_.RunFrame(0.1f);
    EXPECT_FALSE(labeled.IsOn());
    EXPECT_EQ(mark.colour, labeled.untoggledColor);
    // Guards the two colour checks: if the template gave both states one colour, they would pass
    // without the mark changing at all.
    EXPECT_NE(labeled.toggledColor, labeled.untoggledColor);
}

TEST_F(WidgetsTest, APopupIsMadeUnderTheMainCanvasWithItsMessage) {
    engine::Object& templateObject = world_.CreateObject("Popup");
    auto& popup = templateObject.AddComponent<client::PopupDialog>();
    // The message is a child of the template, so it is copied along with it and the copy can point
    // at its own text.
    popup.text = &world_.CreateObject("Message", &templateObject).AddComponent<engine::Text>();
    templateObject.SetActive(false);
    // There is no main canvas yet, and a popup without a parent to go under is an error, not a
    // silent no-op.
    EXPECT_THROW(popup.Instantiate(), std::logic_error);

    engine::Object& canvas = world_.CreateObject("Canvas");
    canvas.AddComponent<client::MainCanvas>();
    client::PopupDialog& shown = popup.Instantiate();
    shown.Show("Matchmaking failed");
    EXPECT_EQ(shown.GetObject().Parent(), &canvas);
    // The template is inactive, so the copy has to be switched on before it can be seen.
    EXPECT_TRUE(shown.GetObject().ActiveInHierarchy());
    EXPECT_EQ(shown.text->text, "Matchmaking failed");
    EXPECT_EQ(popup.text->text, "") << "the template keeps its own text";
}

TEST(DisableButtonWhenDisconnected, AButtonThatNeedsTheLobbyFollowsTheConnection) {
    flow_test::RealtimeWorld realtime;
    engine::Object& object = realtime.world.CreateObject("Create room");
    auto& button = object.AddComponent<engine::Button>();
    object.AddComponent<client::UI::DisableButtonWhenDisconnected>();
    realtime.Frames(1);
    EXPECT_TRUE(button.interactable) << "in the lobby";
    // Only the lobby state, Connected, enables the button. Joined disables it too, although the
    // connection is up, so the rule is stricter than being online.
    for (const auto state : {client::RealtimeService::State::Joined, client::RealtimeService::State::Connecting,
                             client::RealtimeService::State::Disconnected}) {
        realtime.fake->state = state;
        realtime.Frames(1);
        EXPECT_FALSE(button.interactable) << static_cast<int>(state);
    }
    realtime.fake->state = client::RealtimeService::State::Connected;
    realtime.Frames(1);
    EXPECT_TRUE(button.interactable);
}

// The describe line lets the button's event find Heard by its text name. A rename must change the
// method, this list and the string in the test together.
struct Pressed : engine::Component {
    std::vector<std::string> heard;
    void Heard() { heard.emplace_back("pressed"); }
    BOOST_DESCRIBE_CLASS(Pressed, (), (Heard), (), ())
};

TEST_F(WidgetsTest, AnAnimatedButtonDrivesItsAnimatorOnPressAndClick) {
    engine::Object& object = world_.CreateObject("Play");
    auto& animator = object.AddComponent<engine::Animator>();
    // Each trigger leads out of just one state, Press from Rest and Click from Down. Reaching
    // Bounce therefore shows that both triggers fired, in that order.
    animator.SetController(ControllerFrom(R"({
      "parameters": [{"name": "Press", "type": "Trigger"}, {"name": "Click", "type": "Trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "Rest"}, {"name": "Down"}, {"name": "Bounce"}],
                  "transitions": [{"from": "Rest", "to": "Down", "conditions": [{"parameter": "Press"}]},
                                  {"from": "Down", "to": "Bounce", "conditions": [{"parameter": "Click"}]}]}]})"));
    auto& listener = object.AddComponent<Pressed>();
    auto& button = object.AddComponent<client::UI::AnimatorButton>();
    button.animator = &animator;
    button.pressed.push_back({&listener, "Heard"});
    world_.RunFrame(0.1f);

    button.OnPointerDown({});
    // Evaluating with zero time takes the pending transition without playing any animation.
    animator.Evaluate(0);
    EXPECT_EQ(animator.CurrentState().name, "Down");
    button.OnClick({});
    animator.Evaluate(0);
    EXPECT_EQ(animator.CurrentState().name, "Bounce");
    // Checked after both the press and the click, so a single entry means the event was raised
    // once for the pair.
    EXPECT_THAT(listener.heard, testing::ElementsAre("pressed"));
}

} // namespace
