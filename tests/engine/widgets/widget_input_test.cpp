/*
 * Plays mouse, finger, wheel and key events into a world and checks which widget reacts, by click
 * counters, reported values and the widget's own state. Pushed events take effect when a frame
 * runs, so the tests push, run a frame and then look. Points are measured from the top left, and
 * the fixture's helpers flip them for the window. The world owns the widgets while the test holds
 * the counters, so after a widget is destroyed its counter may still be read but its pointer may
 * not.
 */
#include "platform/engine/scene/scene.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/panel.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/slider.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"
#include "platform/engine/widgets/toggle.h"
#include "tests/engine/widgets/widget_fixture.h"

using namespace engine;

namespace {

/// A button that counts its clicks.
struct Counted {
    Button* button = nullptr;
    int clicks = 0;
    kit::Subscription subscription;
};

class WidgetInputTest : public WidgetTest {
protected:
    // The callback holds the bare address of the heap object, so the result may be moved, also
    // into a vector, without breaking the count. The caller must keep it for as long as clicks are
    // to be counted.
    std::unique_ptr<Counted> MakeButton(std::string name, glm::vec2 at, glm::vec2 size, Object* parent = nullptr) {
        auto counted = std::make_unique<Counted>();
        counted->button = &Box(std::move(name), at, size, parent).AddComponent<Button>();
        counted->subscription = counted->button->clicked.Subscribe([raw = counted.get()] { ++raw->clicks; });
        return counted;
    }
};

TEST_F(WidgetInputTest, AClickIsAPressAndReleaseOnTheSameButton) {
    auto play = MakeButton("Play", {100, 100}, {200, 80});
    // The label covers its button exactly, so a pointer at (150, 130) is over both, and the child
    // lies on top.
    Box("Label", {0, 0}, {200, 80}, &play->button->GetObject()).AddComponent<Text>().text = "Play";

    MouseTo({150, 130});
    Frame();
    EXPECT_TRUE(play->button->IsHovered());
    Click({150, 130});
    EXPECT_EQ(play->clicks, 1) << "a label lets the press through to its button";

    MouseDown({150, 130});
    Frame();
    EXPECT_TRUE(play->button->IsPressed());
    EXPECT_FLOAT_EQ(play->button->GetObject().local.scale.x, 0.95f) << "pressed look";
    MouseTo({600, 600});
    Frame();
    MouseUp({600, 600});
    Frame();
    EXPECT_EQ(play->clicks, 1) << "released elsewhere";
    EXPECT_FALSE(play->button->IsHovered());
    EXPECT_FLOAT_EQ(play->button->GetObject().local.scale.x, 1);

    // The point still lies in the button, which spans x 100 to 300 and y 100 to 180, so the flag
    // alone keeps the count at 1.
    play->button->interactable = false;
    Click({150, 130});
    EXPECT_EQ(play->clicks, 1);
}

// A pointer held down while one screen gives way to the next (the match ends into the menus) is let go over the
// new screen: that release presses nothing there.
TEST_F(WidgetInputTest, APressHeldAcrossASceneLoadClicksNothingOnTheNewScene) {
    // Carries the canvas and its button through the load, so that the same button lies under the
    // pointer before and after and can still be read.
    world.KeepAcrossScenes(*root);
    // Neither scene builds anything, so nothing but the kept canvas can take the release.
    world.Scenes().Add("Match", [](World&, Scene&) {});
    world.Scenes().Add("Menu", [](World&, Scene&) {});
    auto practice = MakeButton("Practice", {100, 100}, {200, 80});
    MouseDown({150, 130});
    Frame();
    ASSERT_TRUE(practice->button->IsPressed());
    world.LoadScene("Menu");
    Frame();
    EXPECT_FALSE(practice->button->IsPressed()) << "the press is cancelled";
    MouseUp({150, 130});
    Frame();
    EXPECT_EQ(practice->clicks, 0);
    Click({150, 130});
    EXPECT_EQ(practice->clicks, 1) << "a press that starts on the new screen clicks";
}

TEST_F(WidgetInputTest, GroupsModalsAndOverlapsDecideWhoIsPressed) {
    // The two buttons overlap from x 150 to 300, and the presses at (170, 130) fall in both.
    auto below = MakeButton("Below", {100, 100}, {200, 80});
    auto above = MakeButton("Above", {150, 100}, {200, 80});
    Click({170, 130});
    EXPECT_EQ(above->clicks, 1) << "the later sibling is drawn on top";
    EXPECT_EQ(below->clicks, 0);

    auto& group = above->button->GetObject().AddComponent<WidgetGroup>();
    group.blocksPointers = false;
    Click({170, 130});
    EXPECT_EQ(below->clicks, 1) << "a group that lets pointers through";
    // Pointers are blocked again but the group is inert: neither button may count, so the sum
    // stays at one click for each.
    group.blocksPointers = true;
    group.interactable = false;
    Click({170, 130});
    EXPECT_EQ(above->clicks + below->clicks, 2) << "an inert group swallows the press";

    Object& dialog = Box("Dialog", {0, 0}, {0, 0});
    dialog.GetComponent<RectTransform>()->Stretch();
    auto& modal = dialog.AddComponent<Modal>();
    modal.closeOnBackdrop = true;
    auto ok = MakeButton("Ok", {500, 300}, {200, 80}, &dialog);
    // x 120 is left of Above, which starts at 150, so without the dialog this would click Below.
    Click({120, 130});
    EXPECT_EQ(below->clicks, 1) << "the modal blocks what lies beneath";
    EXPECT_FALSE(dialog.ActiveSelf()) << "a click on the backdrop closes it";
    dialog.SetActive(true);
    Click({550, 330});
    EXPECT_EQ(ok->clicks, 1);
    EXPECT_TRUE(dialog.ActiveSelf()) << "a click on the dialog's own button is no backdrop click";
    world.GetInput().Push(KeyEvent{Key::Escape, true});
    Frame();
    EXPECT_FALSE(dialog.ActiveSelf()) << "Escape dismisses a dialog that the backdrop dismisses";
    modal.closeOnBackdrop = false;
    dialog.SetActive(true);
    // Escape is still down from the first press; letting it go in a frame of its own makes the
    // next push a new press.
    world.GetInput().Push(KeyEvent{Key::Escape, false});
    Frame();
    world.GetInput().Push(KeyEvent{Key::Escape, true});
    Frame();
    EXPECT_TRUE(dialog.ActiveSelf()) << "a dialog that asks for an answer stays";
}

// An open dialog takes every press on its canvas, also over a panel authored after it (the party's slots after
// the lobby's chat picker), and draws over that panel; a dialog opened within it rises with it.
TEST_F(WidgetInputTest, AnOpenDialogTakesEveryPressOverWhatFollowsItAndDrawsOverIt) {
    // Made before the slot, the picker would by sibling order lie beneath it; the open modal has
    // to reverse that for drawing and for presses alike.
    Object& picker = Box("Picker", {0, 0}, {0, 0});
    picker.GetComponent<RectTransform>()->Stretch();
    auto& modal = picker.AddComponent<Modal>();
    modal.closeOnBackdrop = true;
    auto phrase = MakeButton("Phrase", {500, 100}, {200, 80}, &picker);
    Object& inner = Box("Inner", {0, 0}, {0, 0}, &picker);
    inner.GetComponent<RectTransform>()->Stretch();
    inner.AddComponent<Modal>();
    auto confirm = MakeButton("Confirm", {500, 400}, {200, 80}, &inner);
    inner.SetActive(false);
    auto slot = MakeButton("Slot", {100, 500}, {200, 80});

    Frame();
    EXPECT_EQ(canvas->Nodes().back().widget.Get(), phrase->button) << "the dialog draws last";
    Click({150, 530});
    EXPECT_EQ(slot->clicks, 0) << "a press on the slot beneath the open dialog";
    EXPECT_FALSE(picker.ActiveSelf()) << "it is a press on the dialog's backdrop";
    Click({150, 530});
    EXPECT_EQ(slot->clicks, 1) << "the slot is pressed once the dialog is closed";

    picker.SetActive(true);
    inner.SetActive(true);
    Frame();
    EXPECT_EQ(canvas->Nodes().back().widget.Get(), confirm->button) << "the inner dialog draws over the outer one";
    // The first press is over the slot, the second over the phrase button; the sum stays at the
    // one slot click counted earlier.
    Click({150, 530});
    Click({550, 130});
    EXPECT_EQ(slot->clicks + phrase->clicks, 1) << "the inner dialog takes the presses";
    Click({550, 430});
    EXPECT_EQ(confirm->clicks, 1);
}

TEST_F(WidgetInputTest, EscapeClicksTheTopmostBackButtonUnlessADialogOrTextFieldHasIt) {
    // Sends press and release in separate frames, so that a call is a full keystroke and the key
    // is up before the next.
    const auto escape = [this] {
        world.GetInput().Push(KeyEvent{Key::Escape, true});
        Frame();
        world.GetInput().Push(KeyEvent{Key::Escape, false});
        Frame();
    };
    auto lobbyBack = MakeButton("Lobby back", {10, 10}, {100, 40});
    lobbyBack->button->escapePresses = true;
    Object& screen = Box("Screen", {0, 0}, {0, 0});
    screen.GetComponent<RectTransform>()->Stretch();
    auto screenBack = MakeButton("Screen back", {10, 10}, {100, 40}, &screen);
    screenBack->button->escapePresses = true;
    // Drawn after the screen's Back but does not set `escapePresses`, so being on top is not
    // enough to get the key.
    auto other = MakeButton("Other", {300, 10}, {100, 40}, &screen);
    escape();
    EXPECT_EQ(screenBack->clicks, 1) << "the screen drawn on top goes back";
    EXPECT_EQ(lobbyBack->clicks + other->clicks, 0) << "one press, and only of a button that asks for the key";

    Object& dialog = Box("Dialog", {0, 0}, {0, 0});
    dialog.GetComponent<RectTransform>()->Stretch();
    auto& modal = dialog.AddComponent<Modal>();
    modal.closeOnBackdrop = true;
    escape();
    EXPECT_FALSE(dialog.ActiveSelf()) << "a dismissable dialog closes first";
    EXPECT_EQ(screenBack->clicks, 1) << "and the screen beneath stays";
    modal.closeOnBackdrop = false;
    dialog.SetActive(true);
    escape();
    EXPECT_TRUE(dialog.ActiveSelf());
    EXPECT_EQ(screenBack->clicks, 1) << "a dialog that asks for an answer keeps the key from the screen";
    dialog.SetActive(false);

    // The field sits in the same screen as the Back button, so both could claim the key; the
    // focused field comes first and uses it up.
    auto& field = Box("Name", {300, 200}, {200, 40}, &screen).AddComponent<TextInput>();
    Click({350, 220});
    ASSERT_EQ(WidgetInput::Of(world).Focused(), &field);
    escape();
    EXPECT_EQ(screenBack->clicks, 1) << "Escape first lets a text field go";
    EXPECT_EQ(WidgetInput::Of(world).Focused(), nullptr);

    // The sum is still the single click of the first Escape: the key does not fall through to the
    // lobby's Back while a disabled one lies above it.
    screenBack->button->interactable = false;
    escape();
    EXPECT_EQ(screenBack->clicks + lobbyBack->clicks, 1) << "a greyed Back swallows the key";
    screen.SetActive(false);
    escape();
    EXPECT_EQ(lobbyBack->clicks, 1) << "with the screen gone the lobby's own Back has it";
}

class PhoneWidgetTest : public WidgetTest {
protected:
    // The flag goes into the world's environment, which has to be set when the world is
    // constructed.
    PhoneWidgetTest() : WidgetTest(true) {}
    void Touch(int id, TouchPhase phase, glm::vec2 point) {
        world.GetInput().Push(TouchEvent{id, phase, Window(point)});
    }
};

TEST_F(PhoneWidgetTest, FingersPressByTheirIdsAndThePhoneMouseIsAFinger) {
    auto& left = Box("Left", {0, 0}, {400, 400}).AddComponent<Button>();
    auto& right = Box("Right", {800, 0}, {400, 400}).AddComponent<Button>();
    int leftClicks = 0, rightClicks = 0;
    auto a = left.clicked.Subscribe([&] { ++leftClicks; });
    auto b = right.clicked.Subscribe([&] { ++rightClicks; });
    // The ids neither start at 0 nor follow each other, and the fingers are lifted in reverse
    // order, so presses must be matched by id.
    Touch(4, TouchPhase::Began, {100, 100});
    Touch(9, TouchPhase::Began, {900, 100});
    Frame();
    EXPECT_TRUE(left.IsPressed());
    EXPECT_TRUE(right.IsPressed());
    Touch(9, TouchPhase::Ended, {900, 100});
    Touch(4, TouchPhase::Cancelled, {100, 100});
    Frame();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0) << "a cancelled finger does not click";

    Click({100, 100});
    EXPECT_EQ(leftClicks, 1) << "the mouse acts as finger 0";
}

TEST_F(WidgetInputTest, ScrollViewsTakeWheelAndDragsButNotClicks) {
    Object& view = Box("View", {100, 100}, {300, 200});
    auto& scroll = view.AddComponent<ScrollView>();
    // Height 0 is replaced by the column's fit: ten rows of 50 without spacing make 500 units in a
    // view of 200, so the offset can reach 300.
    Object& content = Box("Content", {0, 0}, {300, 0}, &view);
    auto& column = content.AddComponent<ColumnLayout>();
    column.fitContent = true;
    column.spacing = 0;
    std::vector<std::unique_ptr<Counted>> rows;
    rows.reserve(10);
    for (int i = 0; i < 10; ++i) rows.push_back(MakeButton("Row", {0, 0}, {300, 50}, &content));

    world.GetInput().Push(WheelEvent{{0, -2}});
    MouseTo({200, 200});
    Frame();
    EXPECT_FLOAT_EQ(scroll.offset.y, 120) << "two notches towards the user scroll down";

    // The pointer goes up by 100 and the content follows it, so the offset grows from 120 to 220.
    Drag({200, 250}, {200, 150});
    EXPECT_FLOAT_EQ(scroll.offset.y, 220);
    for (const auto& row : rows) EXPECT_EQ(row->clicks, 0) << "the drag that began on a row";
    for (const auto& row : rows) EXPECT_FALSE(row->button->IsPressed());

    Drag({200, 150}, {200, 120});
    EXPECT_FLOAT_EQ(scroll.offset.y, 250) << "short drags move it too, once past the threshold";
    // y 130 is 30 below the view's top, so the content is hit at 280, and 280 / 50 falls in row 5.
    Click({200, 130});
    EXPECT_EQ(rows[5]->clicks, 1) << "a still press clicks the row under it (250 + 30 units into the content)";

    // Two notches gave 120 units, so twenty ask for 1200 more, and the clamp stops at 500 - 200 =
    // 300.
    world.GetInput().Push(WheelEvent{{0, -20}});
    Frame();
    EXPECT_FLOAT_EQ(scroll.offset.y, 300) << "no further than the content";
    world.GetInput().Push(WheelEvent{{0, -2}});
    MouseTo({700, 200});
    Frame();
    EXPECT_FLOAT_EQ(scroll.offset.y, 300) << "the wheel outside the view";
}

TEST_F(WidgetInputTest, SlidersAreClampedWhenDraggedNotWhenSet) {
    auto& slider = Box("Slider", {100, 100}, {440, 40}).AddComponent<Slider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.integerSteps = true;
    std::vector<float> reported;
    auto subscription = slider.changed.Subscribe([&](float value) { reported.push_back(value); });

    slider.SetValue(25);
    EXPECT_FLOAT_EQ(slider.value, 25) << "kept as set";
    EXPECT_FLOAT_EQ(slider.DrawnFraction(), 1) << "drawn clamped";
    // The false argument keeps this change out of `reported`, while the 25 set before is its first
    // entry.
    slider.SetValue(-3, false);
    EXPECT_FLOAT_EQ(slider.DrawnFraction(), 0);

    // The drag visits x 120, 315, 510, 705 and 900. On the 400-unit track from 120 that is 0,
    // 4.875 and 9.75, then past the end: rounded and clamped 0, 5, 10, 10 and 10. An unchanged
    // value is not reported again, so the drag adds three entries.
    Drag({120, 120}, {900, 120});
    EXPECT_FLOAT_EQ(slider.value, 10);
    // The track runs from half a knob in: 120 + 400 * 0.52 lands on 5.2, shown as the whole 5.
    Click({120 + 400 * 0.52f, 120});
    EXPECT_FLOAT_EQ(slider.value, 5);
    EXPECT_EQ(reported, (std::vector<float>{25, 0, 5, 10, 5})) << "each whole value the drag passed";
}

TEST_F(WidgetInputTest, TextFieldsTakeTheKeyboardWhileFocused) {
    auto& field = Box("Name", {100, 100}, {400, 60}).AddComponent<TextInput>();
    field.maxLength = 8;
    std::vector<std::string> submitted;
    auto subscription = field.submitted.Subscribe([&](const std::string& text) { submitted.push_back(text); });

    world.GetInput().Push(TextEvent{"ignored"});
    Frame();
    EXPECT_EQ(field.text, "");

    Click({150, 130});
    ASSERT_TRUE(field.HasFocus());
    world.GetInput().Push(TextEvent{"P\xC3\xADp\t<b>\x01"});
    Frame();
    EXPECT_EQ(field.text, "P\xC3\xADp<b>") << "control characters dropped, markup kept as typed";
    // Six code points are in the field, so two of these four fit; the text is cut to the limit,
    // not refused as a whole.
    world.GetInput().Push(TextEvent{"\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85\xE2\x98\x85"});
    Frame();
    EXPECT_EQ(field.text, "P\xC3\xADp<b>\xE2\x98\x85\xE2\x98\x85") << "at most eight code points";

    auto key = [&](Key pressed) {
        world.GetInput().Push(KeyEvent{pressed, true});
        Frame();
        world.GetInput().Push(KeyEvent{pressed, false});
        Frame();
    };
    // Eight code points less five leave three, though the last two alone take six bytes.
    for (int i = 0; i < 5; ++i) key(Key::Backspace);
    EXPECT_EQ(field.text, "P\xC3\xADp");
    key(Key::Backspace);
    EXPECT_EQ(field.text, "P\xC3\xAD") << "Backspace removes whole code points";
    // The caret goes from 2 to 0, so the o lands in front and leaves it at 1. Right steps over the
    // P, Delete takes the character after it, and the next Right has nowhere to go; the text is
    // then oP with the caret at 2, where the exclamation mark goes in.
    key(Key::Left);
    key(Key::Left);
    world.GetInput().Push(TextEvent{"o"});
    Frame();
    key(Key::Right);
    key(Key::Delete);
    key(Key::Right);
    world.GetInput().Push(TextEvent{"!"});
    Frame();
    EXPECT_EQ(field.text, "oP!") << "typed and deleted at the caret";
    EXPECT_EQ(field.Caret(), 3u);
    key(Key::Return);
    EXPECT_EQ(submitted, std::vector<std::string>{"oP!"});
    EXPECT_FALSE(field.HasFocus());

    Click({150, 130});
    EXPECT_TRUE(field.HasFocus());
    Click({900, 600});
    EXPECT_FALSE(field.HasFocus()) << "a press elsewhere takes the keyboard away";

    Click({150, 130});
    // No frame runs between hiding the field and the check, so the focus has to be given up at
    // once.
    field.GetObject().SetActive(false);
    EXPECT_EQ(WidgetInput::Of(world).Focused(), nullptr) << "a hidden field lets the keyboard go";
    field.GetObject().SetActive(true);
    Click({150, 130});
    EXPECT_TRUE(field.HasFocus()) << "and the world is torn down with a focused field";
}

TEST_F(WidgetInputTest, TheWindowsFocusLeavesTheKeyboardWhereItWas) {
    auto& name = Box("Name", {100, 100}, {400, 60}).AddComponent<TextInput>();
    auto& other = Box("Other", {100, 300}, {400, 60}).AddComponent<TextInput>();
    Click({150, 130});
    ASSERT_TRUE(name.HasFocus());
    // Focus is lost and regained without a frame between; the text pushed afterwards shows that
    // typing still reaches the same field.
    world.NotifyFocus(false);
    world.NotifyFocus(true);
    Frame();
    EXPECT_TRUE(name.HasFocus()) << "switching windows away and back";
    EXPECT_FALSE(other.HasFocus()) << "the window's focus gives no field the keyboard";
    world.GetInput().Push(TextEvent{"a"});
    Frame();
    EXPECT_EQ(name.text, "a");
    EXPECT_EQ(other.text, "");
}

TEST_F(WidgetInputTest, DropDownsOpenOverEverythingAndPickAnOption) {
    auto& region = Box("Region", {100, 100}, {300, 50}).AddComponent<Dropdown>();
    region.options = {"Europe", "Asia", "Americas"};
    // Starts at y 160, just under the field that ends at 150, where the open list falls.
    auto covered = MakeButton("Covered", {100, 160}, {300, 200});
    int picked = -1;
    auto subscription = region.changed.Subscribe([&](int index) { picked = index; });

    Click({150, 125});
    ASSERT_TRUE(region.IsOpen());
    Click(region.OptionRect(2).Centre());
    EXPECT_EQ(picked, 2);
    EXPECT_EQ(region.SelectedText(), "Americas");
    EXPECT_FALSE(region.IsOpen());
    EXPECT_EQ(covered->clicks, 0) << "the list lies over the button";

    Click({150, 125});
    Click({900, 600});
    EXPECT_FALSE(region.IsOpen()) << "a press elsewhere closes it";
    Click({150, 125});
    Click({150, 125});
    EXPECT_FALSE(region.IsOpen()) << "a second click on the field closes it";

    // Makes the button want Escape as well, so the key has two takers and the open list must win.
    covered->button->escapePresses = true;
    Click({150, 125});
    world.GetInput().Push(KeyEvent{Key::Escape, true});
    Frame();
    world.GetInput().Push(KeyEvent{Key::Escape, false});
    Frame();
    EXPECT_FALSE(region.IsOpen()) << "Escape closes the open list";
    EXPECT_EQ(covered->clicks, 0) << "and only the list";

    // Forty rows at the field's own height of 50 would need 2000 units, more than the 720 of the
    // screen.
    region.options.assign(40, "Somewhere");
    Click({150, 125});
    ASSERT_TRUE(region.IsOpen());
    const Rect last = region.OptionRect(39);
    EXPECT_LE(last.position.y + last.size.y, Screen.y + 0.01f) << "a long list shrinks its rows to stay on screen";
    Click(last.Centre());
    EXPECT_EQ(region.selected, 39);
}

TEST_F(WidgetInputTest, TogglesFlipAndButtonsRunTheirNamedOperations) {
    auto& music = Box("Music", {100, 100}, {92, 48}).AddComponent<Toggle>();
    auto& button = Box("Mute", {300, 100}, {200, 80}).AddComponent<Button>();
    Action flip;
    flip.target = &music;
    flip.operation = "Flip";
    button.onClick = {flip};

    Click({120, 120});
    EXPECT_TRUE(music.on);
    Click({350, 130});
    EXPECT_FALSE(music.on);
    // `music` dangles from here on, while the button still holds the action aimed at it; the click
    // must notice that the target is gone.
    world.Destroy(music.GetObject());
    Frame();
    EXPECT_NO_THROW(Click({350, 130})) << "an action whose target is gone is logged, not thrown";
}

TEST_F(WidgetInputTest, WidgetsDestroyedDuringTheirOwnEventsAreClean) {
    auto closer = MakeButton("Close", {100, 100}, {200, 80});
    Object& panel = Box("Panel", {400, 100}, {400, 400});
    auto& slider = Box("Slider", {0, 0}, {400, 40}, &panel).AddComponent<Slider>();
    auto inner = MakeButton("Inner", {0, 100}, {200, 80}, &panel);
    auto& field = Box("Field", {0, 200}, {400, 60}, &panel).AddComponent<TextInput>();

    // The callbacks destroy the sender itself or an object above it while its event is still being
    // delivered, so whatever raises the event cannot count on the widget afterwards.
    auto a = closer->button->clicked.Subscribe([&] { world.Destroy(*root); });
    auto b = slider.changed.Subscribe([&](float) { world.Destroy(slider.GetObject()); });
    auto c = inner->button->clicked.Subscribe([&] { world.Destroy(panel); });
    auto d = field.changed.Subscribe([&](const std::string&) { world.Destroy(field.GetObject()); });

    // The slider goes at the first change it reports, and the rest of the drag runs with its
    // target gone.
    Drag({410, 120}, {700, 120});
    Click({450, 330});
    world.GetInput().Push(TextEvent{"x"});
    Frame();
    MouseDown({450, 230});
    Frame();
    world.GetInput().Push(TextEvent{"x"});
    world.GetInput().Push(KeyEvent{Key::Backspace, true});
    Frame();
    // A task that tears the canvas down while a press is held on a button.
    MouseDown({150, 130});
    Frame();
    // World and target are parameters because a coroutine keeps those in its own frame across the
    // suspension, whereas captures would stay in the lambda object.
    auto teardown = [](World& w, Object* target) -> Task<> {
        co_await NextFrame();
        w.Destroy(*target);
    };
    // The await puts the destruction into a later frame, with the press still held; the release
    // then finds no button.
    Task<> running = teardown(world, root);
    Frame();
    MouseUp({150, 130});
    Frame();
    Frame();
    EXPECT_TRUE(world.Find("UI") == nullptr);
    EXPECT_EQ(closer->clicks, 0);
}

} // namespace

TEST_F(WidgetInputTest, WorldCanvasesDrawFarthestFirstAndUnderTheScreen) {
    Object& eye = world.CreateObject("Camera");
    eye.AddComponent<SceneCamera>();
    eye.SetPosition({0, 0, 10});
    const auto label = [&](std::string name, float z) -> UiCanvas& {
        Object& object = world.CreateObject(std::move(name));
        object.SetPosition({0, 0, z});
        auto& placed = object.AddComponent<UiCanvas>();
        placed.space = CanvasSpace::World;
        return placed;
    };
    // From the camera at z 10 the near label is 5 away and the far one 15; near is made first, so
    // creation order would give the opposite result.
    UiCanvas& near = label("Near", 5);
    UiCanvas& far = label("Far", -5);
    Frame();
    EXPECT_EQ(CanvasesInOrder(world), (std::vector<UiCanvas*>{&far, &near, canvas}))
        << "the nearer label covers the farther, the screen covers both, whatever order they were made in";
    near.sortOrder = 1;
    EXPECT_EQ(CanvasesInOrder(world), (std::vector<UiCanvas*>{&far, canvas, &near})) << "the sort order comes first";
}
