/*
 * Checks that a skill button shrinks gradually while pressed, grows back when released, and keeps
 * its pressed state even with no view to scale.
 */
#include "client/match/controls/skill_button.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchButtons, AHeldButtonSinksUnderTheFingerAndComesBackWhenLifted) {
    engine::World world;
    engine::Object& controls = world.CreateObject("Touch controls");
    client::SkillButton button;
    button.CreateView(world, controls, "Skill button 0", nullptr);
    world.RunFrame(0.02f);
    EXPECT_FLOAT_EQ(button.HeldScale(), 1) << "at rest the button has its full size";

    button.SetPressed();
    world.RunFrame(0.02f);
    // After 0.04 seconds the scale must lie strictly between rest and held. A fade that jumps, or
    // one that ends within two frames, fails here; ten more frames must finish it.
    world.RunFrame(0.02f);
    const float midway = button.HeldScale();
    EXPECT_LT(midway, 1) << "the press fades in";
    EXPECT_GT(midway, client::SetAnimatorBoolWhileHeld::HeldScale);
    for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
    EXPECT_NEAR(button.HeldScale(), client::SetAnimatorBoolWhileHeld::HeldScale, 1e-4);
    EXPECT_TRUE(button.IsPressed());

    button.SetUnpressed();
    for (int i = 0; i < 10; ++i) world.RunFrame(0.02f);
    EXPECT_NEAR(button.HeldScale(), 1, 1e-4) << "lifting the finger lets it back up";
}

TEST(TouchButtons, AButtonWithoutItsObjectKeepsItsSize) {
    // No CreateView call, so there is nothing to scale, yet the press itself is still recorded.
    client::SkillButton button;
    button.SetPressed();
    EXPECT_FLOAT_EQ(button.HeldScale(), 1);
    EXPECT_TRUE(button.IsPressed());
}

} // namespace
