/*
 * Pushes key, mouse and touch events into a running local match and checks what comes out of the
 * controls. The events wait in the world's input until frames run, so each step is a push, some
 * frames and then a check. Keyboard and mouse tests compare the simulation input returned by
 * Received(), while touch tests also look at the state that TouchInput keeps. Keys, buttons and
 * fingers count as held until a matching release is pushed.
 */
#include "client/match/controls/input_module.h"
#include "client/match/controls/keyboard_mouse_input.h"
#include "client/match/controls/touch_input.h"
#include "client/match/local_player_queries.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace match_test {
namespace {

using engine::Key;

// Returns the one pressed slot, -1 for none and -2 for several, so comparing with a slot number
// also proves that no other slot is pressed. Slots 0 and 2 together give -2.
int PressedSlot(const sim::InputStruct& input) {
    int slot = -1;
    for (int i = 0; i < sim::InputStruct::isPressedSize; ++i)
        if (input.isPressed[i]) {
            if (slot >= 0) return -2;
            slot = i;
        }
    return slot;
}

TEST(KeyboardControls, EachKeyCastsItsSlotAndTheFirstInTheTableWins) {
    LocalMatch match;
    ASSERT_TRUE(match.UntilHeroStands());
    // For two keys the table's order decides, not the order of pressing: E then Q gives slot 0,
    // and S then R gives slot 3. All cases share one match, so each must release its keys before
    // the next begins.
    const std::vector<std::pair<std::vector<Key>, int>> cases{
        {{Key::Q}, 0}, {{Key::X}, 0},         {{Key::W}, 1},        {{Key::Z}, 1},
        {{Key::E}, 2}, {{Key::Space}, 2},     {{Key::R}, 3},        {{Key::LeftShift}, 3},
        {{Key::S}, 4}, {{Key::E, Key::Q}, 0}, {{Key::S, Key::R}, 3}};
    for (const auto& [keys, slot] : cases) {
        for (Key key : keys) match.Key(key, true);
        match.Frames(3);
        EXPECT_EQ(PressedSlot(match.Received()), slot) << static_cast<int>(keys.front());
        EXPECT_TRUE(match.world->FindFirst<client::KeyboardMouseInput>()->IsActiveInput());
        for (Key key : keys) match.Key(key, false);
        match.Frames(3);
        EXPECT_EQ(PressedSlot(match.Received()), -1) << "released keys cast nothing";
    }
}

TEST(KeyboardControls, TheRightButtonCastsSlotZeroAndTheLeftWalksTowardTheCursor) {
    LocalMatch match;
    ASSERT_TRUE(match.UntilHeroStands());
    auto* camera = engine::SceneCamera::Main(*match.world);
    engine::Object* hero = client::LocalPlayerQueries::LocalPlayerViewObject();
    // Picks the pixel that shows a point six units from the hero along +z, so the expected walking
    // direction is known whatever the camera's angle.
    const auto screen = camera->WorldToScreen(hero->Position() + glm::vec3(0, 0, 6), {1280, 720});
    ASSERT_TRUE(screen.has_value());
    const glm::vec3 at = screen.value_or(glm::vec3(0));
    // The projected point counts y from the bottom and mouse events count it from the top, so y is
    // flipped: 500 becomes 220.
    const glm::vec2 mouse{at.x, 720 - at.y};
    match.world->GetInput().Push(engine::MouseMoveEvent{mouse});
    match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, true, mouse});
    match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Right, true, mouse});
    match.Frames(3);
    const sim::InputStruct held = match.Received();
    EXPECT_EQ(PressedSlot(held), 0);
    // The simulation's plane is the ground seen from above: its X is the world's x and its Y the
    // world's z. Six units along +z therefore arrive as about (0, 1), capped at length 1.
    const kit::FPVector2 move = held.UnnormalizedMovement_WorldCoordinates;
    EXPECT_NEAR(move.X.AsDouble(), 0, 0.1) << "the cursor lies six metres along +z";
    EXPECT_NEAR(move.Y.AsDouble(), 1, 0.05) << "farther than a metre: full speed";
    EXPECT_TRUE(held.Rotation_RadiansFromY.HasValue());
    match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Left, false, mouse});
    match.world->GetInput().Push(engine::MouseButtonEvent{engine::MouseButton::Right, false, mouse});
    match.Frames(3);
    const sim::InputStruct released = match.Received();
    EXPECT_EQ(released.UnnormalizedMovement_WorldCoordinates, kit::FPVector2{});
    EXPECT_TRUE(released.Rotation_RadiansFromY.HasValue()) << "the hero keeps its last facing";
    EXPECT_TRUE(released.IsCaughtUp) << "an offline match is always caught up";
}

TEST(KeyboardControls, KeysCastAlongTheFacingWhenStandingStill) {
    LocalMatch match;
    ASSERT_TRUE(match.UntilHeroStands());
    // No cursor or walking input comes before the key, so the cast direction has to fall back on
    // the hero's facing.
    match.Key(Key::W, true);
    match.Frames(2);
    engine::Object* hero = client::LocalPlayerQueries::LocalPlayerViewObject();
    const sim::InputStruct input = match.Received();
    const glm::vec3 forward = hero->Forward();
    EXPECT_NEAR(input.UnnormalizedCastDirection_WorldCoordinates.X.AsDouble(), forward.x, 0.05);
    EXPECT_NEAR(input.UnnormalizedCastDirection_WorldCoordinates.Y.AsDouble(), forward.z, 0.05);
    EXPECT_EQ(input.castMagnitude, kit::FP::Zero) << "a direction-only ability has no length";
}

/// Finger `id` at a point of the overlay (pixels from the bottom left).
void Finger(LocalMatch& match, int id, engine::TouchPhase phase, glm::vec2 at) {
    // This just queues the event. Controls see it when a frame runs, which is why a press and its
    // later move are pushed in separate frames below.
    match.world->GetInput().Push(engine::TouchEvent{id, phase, at});
}

/// A phone match whose hero stands, one frame after its touch controls came up.
struct TouchControls : ::testing::Test {
    // Static because it is called to initialise match, while the fixture is still being built.
    static client::LocalMatchOptions OnAPhone() {
        client::LocalMatchOptions options;
        options.phone = true;
        return options;
    }

    LocalMatch match{OnAPhone()};
    client::TouchInput* touch = nullptr;

    // A fatal failure here makes gtest skip the test body, so the tests can use touch without
    // checking it for null.
    void SetUp() override {
        ASSERT_TRUE(match.UntilHeroStands());
        touch = client::TouchInput::Instance();
        ASSERT_NE(touch, nullptr);
        match.Frame();
    }
};

TEST_F(TouchControls, TwoFingersWalkAndAimAtOnce) {
    ASSERT_TRUE(touch->ControlsShown());
    ASSERT_TRUE(touch->Buttons()[1].active);

    const glm::vec2 pad = touch->TouchableArea().Centre();
    const glm::vec2 button = touch->Buttons()[1].rectTransform.Centre();
    Finger(match, 0, engine::TouchPhase::Began, pad);
    Finger(match, 1, engine::TouchPhase::Began, button);
    // Gives both presses a frame of their own, so that pad and button have each taken their finger
    // before it moves.
    match.Frame();
    Finger(match, 0, engine::TouchPhase::Moved, pad + glm::vec2(0, 30));
    Finger(match, 1, engine::TouchPhase::Moved, button + glm::vec2(-200, 0));
    match.Frames(3);
    EXPECT_TRUE(touch->IsActiveInput());
    const sim::InputStruct input = match.Received();
    // A button's place in the list need not be its slot; inputIdx tells which slot it casts.
    EXPECT_EQ(PressedSlot(input), touch->Buttons()[1].inputIdx.value_or(-1));
    // Screen directions are converted by the controls themselves, so the expected values follow
    // the camera instead of assuming fixed axes. Both are compared as directions of length 1,
    // although the pulls are 30 and 200 pixels long.
    const glm::vec2 up = touch->WorldCoordinates({0, 1});
    const glm::vec2 left = touch->WorldCoordinates({-1, 0});
    EXPECT_NEAR(input.UnnormalizedMovement_WorldCoordinates.X.AsDouble(), up.x, 0.02)
        << "a small pull walks at full speed along the pad";
    EXPECT_NEAR(input.UnnormalizedMovement_WorldCoordinates.Y.AsDouble(), up.y, 0.02);
    EXPECT_NEAR(input.UnnormalizedCastDirection_WorldCoordinates.X.AsDouble(), left.x, 0.02) << "aims along the pull";
    EXPECT_NEAR(input.UnnormalizedCastDirection_WorldCoordinates.Y.AsDouble(), left.y, 0.02);

    Finger(match, 1, engine::TouchPhase::Ended, button + glm::vec2(-200, 0));
    Finger(match, 0, engine::TouchPhase::Ended, pad + glm::vec2(0, 30));
    match.Frames(3);
    const sim::InputStruct after = match.Received();
    EXPECT_EQ(PressedSlot(after), -1);
    EXPECT_EQ(after.UnnormalizedMovement_WorldCoordinates, kit::FPVector2{}) << "lifting stops the hero at once";
    EXPECT_TRUE(after.Rotation_RadiansFromY.HasValue()) << "and keeps its facing";
}

TEST_F(TouchControls, ATapInsideTheDeadZoneCastsUnaimedAndASecondPadFingerIsIgnored) {
    const glm::vec2 button = touch->Buttons()[1].rectTransform.Centre();
    Finger(match, 3, engine::TouchPhase::Began, button);
    match.Frame();
    // Five pixels count as a tap. The direction is an optional, so an unaimed cast differs from
    // one aimed at zero.
    Finger(match, 3, engine::TouchPhase::Moved, button + glm::vec2(5, 0));
    match.Frames(2);
    EXPECT_FALSE(touch->localInputState.fireDirection_WorldCoordinates.has_value()) << "still inside the dead zone";
    EXPECT_EQ(touch->localInputState.castState, client::CastState::Cast);

    const glm::vec2 pad = touch->TouchableArea().Centre();
    Finger(match, 4, engine::TouchPhase::Began, pad);
    match.Frame();
    // Finger 5 lands 60 pixels away on both axes, so the centre would shift if it took over the
    // pad from finger 4.
    const glm::vec2 held = touch->MovementPad().centre;
    Finger(match, 5, engine::TouchPhase::Began, pad + glm::vec2(60, 60));
    match.Frame();
    EXPECT_EQ(touch->MovementPad().centre, held) << "one finger owns the pad";
}

TEST_F(TouchControls, APadGrabbedAtTheEdgeStaysInsideItsBounds) {
    // A pad centred one pixel from the corner would stick out by almost half its size; one 200
    // wide would reach to -99. The centre therefore has to move inward by half the size, with 0.01
    // allowed for rounding.
    Finger(match, 0, engine::TouchPhase::Began, {1, 1});
    match.Frame();
    const float half = touch->MovementPad().size / 2;
    EXPECT_GE(touch->MovementPad().centre.x - half, touch->PadBounds().min.x - 0.01f);
    EXPECT_GE(touch->MovementPad().centre.y - half, touch->PadBounds().min.y - 0.01f);
}

} // namespace
} // namespace match_test
