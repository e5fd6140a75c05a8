/*
 * Pushes raw events into a world's input and checks what game code sees after each frame. Events
 * wait in the input until `RunFrame` takes them in, so a test's order of pushes and frames decides
 * which frame reports a change.
 */
#include "platform/engine/world.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Input, KeysArePressedHeldAndReleasedFrameByFrame) {
    World world;
    Input& input = world.GetInput();
    input.Push(KeyEvent{Key::Q, true});
    input.Push(TextEvent{"q"});
    input.Push(WheelEvent{{0, 2}});
    EXPECT_FALSE(input.GetKey(Key::Q)) << "events wait for the next frame";
    struct Frame {
        bool held, down, up;
    };
    // A press reads as down for one frame and held until the release, which reads as up for one
    // frame: press in frame 0, release in frame 2, nothing left in frame 3.
    const Frame expected[] = {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}};
    for (int frame = 0; frame < 4; ++frame) {
        // Pushed before frame 2 runs, so that same frame already reports the key as up and no
        // longer held.
        if (frame == 2) input.Push(KeyEvent{Key::Q, false});
        world.RunFrame(0.016f);
        EXPECT_EQ(input.GetKey(Key::Q), expected[frame].held) << frame;
        EXPECT_EQ(input.GetKeyDown(Key::Q), expected[frame].down) << frame;
        EXPECT_EQ(input.GetKeyUp(Key::Q), expected[frame].up) << frame;
        EXPECT_EQ(input.TextTyped(), frame == 0 ? "q" : "") << frame;
        EXPECT_EQ(input.MouseScrollDelta().y, frame == 0 ? 2.0f : 0.0f) << frame;
    }
}

TEST(Input, FingersGoThroughTheirPhasesAndABriefTapIsStillSeen) {
    World world;
    Input& input = world.GetInput();
    input.Push(TouchEvent{1, TouchPhase::Began, {10, 10}});
    input.Push(TouchEvent{2, TouchPhase::Began, {50, 50}});
    // Finger 2 begins and ends before any frame has run. Its end is put off by a frame, so code
    // that polls once per frame can't miss the tap.
    input.Push(TouchEvent{2, TouchPhase::Ended, {50, 50}});
    world.RunFrame(0.016f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Began) << "a finger lifted in its first frame ends next frame";
    input.Push(TouchEvent{1, TouchPhase::Moved, {15, 12}});
    world.RunFrame(0.016f);
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Moved);
    // The delta is the movement since the last frame: (15, 12) - (10, 10).
    EXPECT_EQ(input.Touches()[0].delta, glm::vec2(5, 2));
    EXPECT_EQ(input.Touches()[1].phase, TouchPhase::Ended);
    // Finger 2 has shown its Ended phase and drops out of the list; finger 1 had no event, so it
    // rests.
    world.RunFrame(0.016f);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Stationary);
}

TEST(Input, OnAPhoneTheMouseActsAsAFinger) {
    for (bool phone : {false, true}) {
        Environment environment;
        environment.isPhone = phone;
        World world(environment);
        Input& input = world.GetInput();
        input.Push(MouseButtonEvent{MouseButton::Left, true, {100, 200}});
        world.RunFrame(0.016f);
        input.Push(MouseMoveEvent{{110, 200}});
        world.RunFrame(0.016f);
        // The press shows up as either a button or a touch, not both, while the mouse position
        // follows the pointer in both cases.
        EXPECT_EQ(input.GetMouseButton(MouseButton::Left), !phone);
        EXPECT_EQ(input.TouchCount(), phone ? 1 : 0);
        if (phone) EXPECT_EQ(input.Touches()[0].position, glm::vec2(110, 200));
        EXPECT_EQ(input.MousePosition(), glm::vec2(110, 200));
    }
}
