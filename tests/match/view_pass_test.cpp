/*
 * Follows the pass that turns simulated entities into views as runner callbacks stop and restart
 * it. The first test plays a local match and raises the load and game-end callbacks by hand, using
 * the updater's view count to tell whether passes ran. The second works on bare components and
 * checks the subscription itself.
 */
#include "client/match/sim_runner.h"
#include "client/match/views/entity_view_updater.h"
#include "client/modes/arena/practice_arena.h"
#include "platform/engine/world.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

match_test::LocalMatch BakedMatch(const char* hero) {
    client::LocalMatchOptions options;
    options.hero = hero;
    // Without bots, no bot's shots can change the view counts that the test compares.
    options.bots = 0;
    return match_test::LocalMatch(options);
}

TEST(ViewPass, PausesFromASceneLoadsBeginToItsEndAndStopsWithTheGame) {
    match_test::LocalMatch match = BakedMatch("tarvick");
    ASSERT_TRUE(match.UntilHeroStands());
    client::SimRunner* runner = client::SimRunner::Default();
    client::EntityViewUpdater* updater = client::EntityViewUpdater::Instance();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(updater, nullptr);
    const std::size_t standing = updater->Count();

    client::SimRunner::Callbacks().sceneLoadBegin.Raise(*runner);
    // removeCallback is empty while the updater is not subscribed, so this shows that the pass has
    // stopped.
    EXPECT_FALSE(updater->removeCallback);
    match.Key(engine::Key::W, true); // a needle: a new entity, but no pass makes its view
    match.Frames(20);
    match.Key(engine::Key::W, false);
    EXPECT_EQ(updater->Count(), standing);

    client::SimRunner::Callbacks().sceneLoadDone.Raise(*runner);
    match.Frames(2);
    EXPECT_GT(updater->Count(), standing) << "the passes go on after the load";

    client::SimRunner::Callbacks().gameDestroyed.Raise(*runner);
    EXPECT_FALSE(updater->removeCallback);
    EXPECT_EQ(updater->Count(), 0u);
}

TEST(ViewPass, HearsTheRunnersViewCallbackOnceAndOnlyWhileAdded) {
    engine::World world;
    client::SimCallbacks& callbacks = client::SimRunner::Callbacks();
    auto& updater = world.CreateObject("Views").AddComponent<client::EntityViewUpdater>();
    EXPECT_FALSE(callbacks.updateView.HasSubscribers()) << "no game, no pass";

    auto& runner = world.CreateObject("Runner").AddComponent<client::SimRunner>();
    updater.AddCallback(runner);
    // Adding twice must leave one subscription: the single removeCallback() below is the last one
    // made, so a leftover first handler would keep HasSubscribers() true.
    updater.AddCallback(runner);
    EXPECT_TRUE(callbacks.updateView.HasSubscribers());
    updater.removeCallback();
    EXPECT_FALSE(callbacks.updateView.HasSubscribers()) << "a second handler outlived the pass";
}

} // namespace
