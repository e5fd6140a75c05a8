/*
 * Drives the aiming indicators directly, without a match, passing null where a call takes a first
 * argument. State numbers go in, and what comes out is whether an indicator took the state, which
 * throw a grenade shows and when it leaves the world.
 */
#include "client/match/aim/grenade_ability_indicator.h"
#include "client/match/aim/wall_ability_indicator.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using Grenade = client::GrenadeAbilityIndicator;

TEST(IndicatorTransitions, TheBaseNeverTakesANewStateAndAMultiTakesItWhenAnyMemberDoes) {
    engine::World world;
    auto& base = world.CreateObject("Base").AddComponent<client::LocalAbilityIndicator>();
    EXPECT_FALSE(base.TransitionTo(nullptr, 7));
    auto& grenade = world.CreateObject("Grenade").AddComponent<Grenade>();
    auto& multi = world.CreateObject("Multi").AddComponent<client::MultiAbilityIndicator>();
    // The base refuses, so with it as sole member the group refuses as well; adding the grenade
    // turns the answer.
    multi.indicators = {&base};
    EXPECT_FALSE(multi.TransitionTo(nullptr, 7)) << "no member takes it";
    multi.indicators = {&base, &grenade};
    EXPECT_TRUE(multi.TransitionTo(nullptr, 7)) << "the grenade takes every state";
}

TEST(IndicatorTransitions, AGrenadeShowsTheThrowOfItsStateAndKeepsItForAStateInNeitherList) {
    engine::World world;
    auto& grenade = world.CreateObject("Grenade").AddComponent<Grenade>();
    grenade.throwLongStates = {1, 3};
    grenade.throwShortStates = {2, 3};
    // The rows run in order on one grenade. State 9 is in neither list, so its expected result is
    // that of the row before it: short after 2, long after 1.
    for (const auto& [newState, shown] : {std::tuple{2, Grenade::State::ShowingShort},
                                          {9, Grenade::State::ShowingShort},
                                          {1, Grenade::State::ShowingLong},
                                          {9, Grenade::State::ShowingLong},
                                          {3, Grenade::State::ShowingLong}}) {
        grenade.ShowState(newState);
        EXPECT_EQ(grenade.GrenadeState(), shown) << newState;
    }
}

TEST(IndicatorTransitions, ACompletedGrenadeLingersAndThenDestroysItself) {
    engine::World world;
    auto& grenade = world.CreateObject("Grenade").AddComponent<Grenade>();
    grenade.destroyTime = 0.3f;
    world.RunFrame(0.02f);
    grenade.IndicatorComplete(nullptr, 0);
    EXPECT_EQ(grenade.GrenadeState(), Grenade::State::WaitingForDestroy);
    world.RunFrame(0.1f);
    world.RunFrame(0.1f);
    // 0.2 s of the 0.3 s have passed. The next frame brings it to 0.35 s, and a short one follows
    // before the object is looked for again.
    EXPECT_NE(world.Find("Grenade"), nullptr) << "it lingers for its destroy time";
    world.RunFrame(0.15f);
    world.RunFrame(0.02f);
    EXPECT_EQ(world.Find("Grenade"), nullptr);
}

} // namespace
