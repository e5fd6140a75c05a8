/*
 * Drives the touch controls of a phone match and checks what they show and what the simulation
 * receives. Touches arrive in two ways: pushed into the world's input, where they travel through
 * whole frames to the simulation, or handed straight to the TouchManager, where the result can be
 * read at once with no frame between. PhoneMatch brings the match to the point where the hero
 * stands and the controls are shown, and a test goes on only if that worked. Several objects are
 * static instances or registries, so tests put back what they change there.
 */
#include "client/match/controls/ability_aim.h"
#include "client/match/controls/touch_feedback.h"
#include "client/match/controls/touch_input.h"
#include "client/match/controls/touch_manager.h"
#include "client/match/local_player_queries.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/state/events.h"
#include "sim/state/frame.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace match_test {
namespace {

// Only queues the event. The controls see it when a frame is run, so callers step the match
// afterwards.
void Finger(LocalMatch& match, int id, engine::TouchPhase phase, glm::vec2 at) {
    match.world->GetInput().Push(engine::TouchEvent{id, phase, at});
}

// Makes a touch to hand over directly, for Dispatch or Place, without the input queue.
engine::Touch TouchAt(int id, engine::TouchPhase phase, glm::vec2 at) {
    return {.id = id, .position = at, .phase = phase};
}

// Gives -1 when no slot is pressed and the slot's index when a single one is.
int PressedSlot(const sim::InputStruct& input) {
    int slot = -1;
    for (int i = 0; i < sim::InputStruct::isPressedSize; ++i)
        if (input.isPressed[i]) slot = slot >= 0 ? -2 : i;
    return slot;
}

/// A phone match whose local hero stands and whose touch controls are shown.
struct PhoneMatch {
    // The options are made in a lambda because `match` has no other chance to get them: it is
    // built in the initialiser list, before the body runs.
    PhoneMatch()
        : match([] {
              client::LocalMatchOptions options;
              options.phone = true;
              return options;
          }()) {
        ready = match.UntilHeroStands();
        // One more frame after the hero stands, before the controls are asked whether they are
        // shown.
        match.Frame();
        touch = client::TouchInput::Instance();
        // The null check comes first, so missing controls leave `ready` false and the test stops
        // at its assertion without following a null pointer.
        ready = ready && touch != nullptr && touch->ControlsShown();
    }
    LocalMatch match;
    client::TouchInput* touch = nullptr;
    bool ready = false;
};

TEST(TouchSkillArea, ThePullBeyondTheDeadZoneSetsTheAimLength) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    sim::Character* hero = client::LocalPlayerQueries::LocalCharacter();
    const kit::Asset* ability = kit::AssetRegistry::Active()->ById(hero->Fields.Abilities[1]._template._id);
    ASSERT_NE(ability, nullptr);
    client::AbilityAim aim = *client::AbilityAim::Of(ability->Id());
    // The registry is shared beyond this test, so the entry is kept here and registered again at
    // the end.
    const client::AbilityAim kept = aim;
    aim.castDirection = client::CastDirectionType::DirectionAndMagnitude;
    aim.defaultTapMagnitude = 0.3f;
    client::AbilityAim::Register(ability->Guid(), aim);

    const client::SkillButton& button = phone.touch->Buttons()[1];
    ASSERT_EQ(button.inputIdx, 1);
    const glm::vec2 at = button.rectTransform.Centre();
    Finger(phone.match, 7, engine::TouchPhase::Began, at);
    phone.match.Frame();
    // Pulls are given as parts of this distance, so the cases hold for whatever size the pad has.
    const float reach = phone.touch->AimPad().maxPullDistance();
    struct Case {
        float pull;
        float length;
        bool aimed;
    };
    // The dead zone is 0.2: a tap length inside it until the finger leaves it, then the length past it.
    const std::vector<Case> cases{
        {0.1f, 0.3f, false}, {0.6f, 0.5f, true}, {1.0f, 1.0f, true}, {1.5f, 1.0f, true}, {0.0f, 0.0f, true}};
    // The order matters. Past the dead zone the length is (pull - 0.2) / 0.8, so 0.6 gives 0.5,
    // and 1.5 is cut to 1. The last case returns to 0 and must give 0, not the tap length of 0.3,
    // because the finger has already left the zone once.
    for (const Case& c : cases) {
        // Each move is measured from where the finger came down, not from the previous case.
        Finger(phone.match, 7, engine::TouchPhase::Moved, at + glm::vec2(-reach * c.pull, 0));
        // Two frames let the move get through the controls and into the newest tick before it is
        // read.
        phone.match.Frames(2);
        const sim::InputStruct input = phone.match.Received();
        EXPECT_EQ(PressedSlot(input), 1) << c.pull;
        EXPECT_NEAR(input.castMagnitude.AsDouble(), c.length, 0.01) << c.pull;
        EXPECT_EQ(phone.touch->localInputState.fireDirection_WorldCoordinates.has_value(), c.aimed) << c.pull;
    }
    Finger(phone.match, 7, engine::TouchPhase::Ended, at);
    phone.match.Frames(2);
    EXPECT_EQ(PressedSlot(phone.match.Received()), -1);
    EXPECT_FALSE(phone.touch->AimPad().visible) << "the aiming pad goes with the finger";
    EXPECT_FALSE(button.icon.has_value()) << "the icon is back on its button";
    client::AbilityAim::Register(ability->Guid(), kept);
}

TEST(TouchSkillArea, APressDuringTheCooldownPlaysTheMarkAndIsPassedOn) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    const client::SkillButton& button = phone.touch->Buttons()[0];
    const glm::vec2 at = button.rectTransform.Centre();
    Finger(phone.match, 1, engine::TouchPhase::Began, at);
    phone.match.Frames(3);
    Finger(phone.match, 1, engine::TouchPhase::Ended, at);
    int frames = 0;
    // Waits for the cooldown of the first tap to begin, for at most 120 frames or two seconds. The
    // assertion below tells a started cooldown from a wait that ran out.
    while (phone.match.Hero()->Fields.Abilities[0].CooldownRemainingInSeconds <= kit::FP::Zero && frames++ < 120)
        phone.match.Frame();
    ASSERT_GT(client::LocalPlayerQueries::LocalCharacter()->Fields.Abilities[0].CooldownRemainingInSeconds,
              kit::FP::Zero);
    EXPECT_TRUE(button.CooldownMarks().empty());

    // A second finger id on the same button, now that the cooldown runs.
    Finger(phone.match, 2, engine::TouchPhase::Began, at);
    phone.match.Frames(2);
    EXPECT_EQ(button.CooldownMarks().size(), 1U);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.Brightness(), 0.5f) << "a held button is grey";
    EXPECT_EQ(PressedSlot(phone.match.Received()), 0) << "the press still reaches the simulation";
    Finger(phone.match, 2, engine::TouchPhase::Ended, at);
    // Forty frames are two thirds of a second, by which time the mark must be gone.
    phone.match.Frames(40);
    EXPECT_TRUE(button.CooldownMarks().empty()) << "the mark plays once";
    EXPECT_FALSE(button.IsPressed());
}

TEST(TouchSkillArea, ButtonsFollowTheFilledSlotsAndTheBombInputSitsAtTheBottomCentre) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    client::TouchSkillArea& area = phone.touch->skillArea;
    // Checked before the edits below, so that the button's later appearance can only come from
    // them.
    EXPECT_FALSE(area.bottomCenterButtons.front().skillButton.active) << "a deathmatch hero has no extra input";

    // Edits of the current frame stand until the next tick, long enough for one layout step.
    sim::Character* hero = client::LocalPlayerQueries::LocalCharacter();
    hero->Fields.Abilities[2]._template = {};
    const kit::Asset* plant = kit::AssetRegistry::Active()->ByGuid("input/plant");
    ASSERT_NE(plant, nullptr);
    hero->Fields.inputs[5].active = true;
    hero->Fields.inputs[5]._template._id = plant->Id();
    // The layout is stepped by hand. A whole frame could run a tick, which would undo the edits.
    area.Step(*phone.match.world);

    std::vector<int> pressed;
    // A button without an input shows up as -1, so it fails the comparison and isn't skipped
    // silently.
    for (const client::SkillButton* button : area.bottomRightButtons) pressed.push_back(button->inputIdx.value_or(-1));
    // Slot 2 was emptied, so its button drops out and slot 3 follows 1 directly.
    EXPECT_EQ(pressed, (std::vector<int>{0, 1, 3}));
    EXPECT_FALSE(phone.touch->Buttons()[2].active);
    const client::SkillButton& extra = area.bottomCenterButtons.front().skillButton;
    ASSERT_TRUE(extra.active);
    EXPECT_EQ(extra.inputIdx, 5);
    EXPECT_EQ(extra.iconFile, "icons/ui_bomb.svg");

    // A touch where the extra button overlaps an ability button presses the extra one, and holds it cast.
    area.bottomCenterButtons.front().skillButton.rectTransform = phone.touch->Buttons()[0].rectTransform;
    client::TouchManager::Instance()->Dispatch(
        {TouchAt(9, engine::TouchPhase::Began, phone.touch->Buttons()[0].rectTransform.Centre())});
    // Slot 5 and not 0: where both are hit, the extra button wins and the ability button stays
    // unpressed.
    EXPECT_EQ(phone.touch->localInputState.skill, 5);
    EXPECT_EQ(phone.touch->localInputState.castState, client::CastState::Cast);
    EXPECT_FALSE(phone.touch->Buttons()[0].IsPressed());
    client::TouchManager::Instance()->Dispatch(
        {TouchAt(9, engine::TouchPhase::Ended, phone.touch->Buttons()[0].rectTransform.Centre())});
    EXPECT_EQ(phone.touch->localInputState.castState, client::CastState::None);
    EXPECT_FALSE(phone.touch->skillArea.hasActiveTouch());
}

TEST(TouchSkillArea, NonInteractableButtonsAndHiddenControlsTakeNoPress) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    client::TouchSkillArea& area = phone.touch->skillArea;
    const glm::vec2 at = phone.touch->Buttons()[0].rectTransform.Centre();
    area.bottomRightButtons.layoutOrder[0].SetNonInteractable();
    client::TouchManager::Instance()->Dispatch({TouchAt(4, engine::TouchPhase::Began, at)});
    EXPECT_FALSE(area.hasActiveTouch());
    // The refused touch is ended too, so that finger 4 is not still down when the next one comes.
    client::TouchManager::Instance()->Dispatch({TouchAt(4, engine::TouchPhase::Ended, at)});
    // Made interactable again, so that only Hide can be the reason the second touch is refused.
    area.bottomRightButtons.layoutOrder[0].SetInteractable();
    area.Hide();
    client::TouchManager::Instance()->Dispatch({TouchAt(5, engine::TouchPhase::Began, at)});
    EXPECT_FALSE(area.hasActiveTouch());
}

TEST(TouchInput, TheControlsHideFromTheRoundsEndToTheNextRoundsStart) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    // The event is raised by hand, so no round has to be played to its end. The frame after it
    // gives the controls time to react.
    sim::EventRoundEnded::OnRaised.Raise(sim::EventRoundEnded{});
    phone.match.Frame();
    EXPECT_FALSE(phone.touch->ControlsShown());
    EXPECT_FALSE(phone.touch->MovementPad().visible);
    const glm::vec2 at = phone.touch->Buttons()[0].rectTransform.Centre();
    client::TouchManager::Instance()->Dispatch({TouchAt(3, engine::TouchPhase::Began, at)});
    EXPECT_FALSE(phone.touch->skillArea.hasActiveTouch()) << "hidden buttons take no press";
    // Lifted before the next round starts, so that no finger is held down when the buttons come
    // back.
    client::TouchManager::Instance()->Dispatch({TouchAt(3, engine::TouchPhase::Ended, at)});
    sim::EventRoundStarted::OnRaised.Raise(sim::EventRoundStarted{});
    phone.match.Frame();
    EXPECT_TRUE(phone.touch->ControlsShown()) << "the hero still lives";
    EXPECT_TRUE(phone.touch->MovementPad().visible);
}

TEST(TouchFeedback, EveryNewTouchAndLeftPressLeavesAMarkForAMoment) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    client::TouchFeedback* feedback = client::TouchFeedback::Instance();
    ASSERT_NE(feedback, nullptr);
    const glm::vec2 screen{1920, 1080};
    // No touch and ten seconds passed: marks left by earlier frames run out, so the count below
    // starts from none.
    feedback->Place({}, false, {}, 10, screen);
    // Of the three touches only the one that began leaves a mark; the moved and the ended one
    // don't. The left press adds the second, at the pointer's (70, 80).
    feedback->Place({TouchAt(1, engine::TouchPhase::Began, {10, 20}), TouchAt(2, engine::TouchPhase::Moved, {30, 40}),
                     TouchAt(3, engine::TouchPhase::Ended, {50, 60})},
                    true, {70, 80}, 0, screen);
    ASSERT_EQ(feedback->Marks().size(), 2U);
    // Under the whole screen, a mark is where the finger was.
    const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(feedback->ScreenPosition(feedback->Marks()[0], screen), {10, 20}));
    EXPECT_TRUE(near(feedback->ScreenPosition(feedback->Marks()[1], screen), {70, 80}));
    // A mark is gone as soon as its full time has passed, not just after it.
    feedback->Place({}, false, {}, client::TouchFeedback::MarkSeconds, screen);
    EXPECT_TRUE(feedback->Marks().empty());
    // A phase outside the enumeration is refused with an exception and not passed over.
    EXPECT_THROW(feedback->Place({TouchAt(1, static_cast<engine::TouchPhase>(9), {})}, false, {}, 0, screen),
                 std::logic_error);
}

TEST(TouchFeedback, AMarkSitsUnderItsParentWhereTheTouchIsOnTheScreenScaledToTheParent) {
    PhoneMatch phone;
    ASSERT_TRUE(phone.ready);
    client::TouchFeedback* feedback = client::TouchFeedback::Instance();
    ASSERT_NE(feedback, nullptr);
    const glm::vec2 screen{1920, 1080};
    feedback->Place({}, false, {}, client::TouchFeedback::MarkSeconds, screen);
    // A parent centred on (1000, 600) and 800 by 450 in size, so its shape is that of the screen
    // but its scale and place are not.
    feedback->spawnUnder = client::ScreenArea::Around({1000, 600}, {800, 450});
    feedback->Place({TouchAt(1, engine::TouchPhase::Began, {480, 810})}, true, {1920, 0}, 0, screen);
    ASSERT_EQ(feedback->Marks().size(), 2U);
    // (480, 810) lies at 0.25 and 0.75 of the screen, which is -0.25 and +0.25 from its middle.
    // Times 800 and 450 that is (-200, 112.5), and adding the parent's centre gives (800, 712.5).
    EXPECT_EQ(feedback->Marks()[0].localPosition, glm::vec3(-200, 112.5f, 0));
    EXPECT_EQ(feedback->ScreenPosition(feedback->Marks()[0], screen), glm::vec2(800, 712.5f));
    EXPECT_EQ(feedback->Marks()[1].localPosition, glm::vec3(400, -225, 0)) << "a screen corner is the parent's";
    // The feedback is reached through a static instance, so the parent is set back to the default,
    // which stands for the whole screen.
    feedback->spawnUnder = {};
}

} // namespace
} // namespace match_test
