/*
 * Drives the menus through the end of a match twice, from stored results to the results screen,
 * past the rank screen and on to the rewards. The records are filled before GameEnded() starts the
 * flow, and each step is pumped until its screen shows, since the next call goes through that
 * screen's Instance(). The catalogue, the view factory and the records are static state, shared
 * beyond this test.
 */
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/menu/popup_dialog.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/meta/progression/end_game_rank_screen.h"
#include "client/meta/progression/end_game_rewards_screen.h"
#include "client/meta/progression/end_game_screen.h"
#include "client/modes/end/end_game_records.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

// The end-of-match screens do not stand in the menus: entering their states builds them under the main
// canvas from their templates, and the rewards screen goes, hero and all, once the player is done with it.
TEST(EndOfMatchScreens, AreBuiltWhenTheirStateIsEnteredAndTheRewardsGoWhenDone) {
    metatest::Server server;
    metatest::Player player(server, "end-flow-device-0001");
    engine::Object& canvas = player.world->CreateObject("UI");
    canvas.AddComponent<MainCanvas>();
    ASSERT_TRUE(player.BringUp());
    // The rewards screen puts a hero on its stage, so the catalogue needs at least one to choose.
    RoomCatalogue heroes;
    heroes.heroes = {{"tarvick", "hero/tarvick", "Tarvick", true}};
    RoomCatalogue::Install(heroes);
    // A bare object stands in for the hero's model, which is enough for the stage to have an
    // instance.
    MenuHeroManager::SetViewFactory([](const RoomCatalogue::Hero&, engine::Object& parent) {
        return &parent.GetWorld().CreateObject("Hero view", &parent);
    });
    EndGameRecords::Clear();
    ASSERT_EQ(UI::EndGameScreen::Instance(), nullptr);
    ASSERT_EQ(UI::EndGameRewardsScreen::Instance(), nullptr);

    engine::Object* previous = nullptr;
    // The second round shows that the flow can start again after its rewards screen has been
    // destroyed.
    for (int match = 0; match < 2; ++match) {
        EndGameScreenInitInfo results;
        results.localMatchResult = "VICTORY!";
        results.teams.push_back({std::nullopt, {}});
        EndGameRecords::Results() = results;
        EndGameRecords::RefreshRewards(DetailedRewards(10, 12, 0, false, 0, 0, 0, true, 0));
        MenuUIAnimator::Instance()->GameEnded();
        ASSERT_TRUE(player.Pump([] { return UI::EndGameScreen::IsScreenVisible(); })) << match;
        EXPECT_EQ(UI::EndGameScreen::Instance()->GetObject().Parent(), &canvas);
        EXPECT_FALSE(EndGameRecords::Results()) << "the results screen takes its record";

        // No ranked result: the rank screen passes straight on to the rewards.
        UI::EndGameScreen::Instance()->Done();
        ASSERT_TRUE(player.Pump([] { return UI::EndGameRewardsScreen::IsScreenVisible(); })) << match;
        UI::EndGameRewardsScreen& rewards = *UI::EndGameRewardsScreen::Instance();
        EXPECT_NE(&rewards.GetObject(), previous) << "each match's end builds a fresh rewards screen";
        // The header is the stored "VICTORY!" turned to lower case.
        EXPECT_EQ(rewards.headerText.Get()->text, "victory!");
        MenuHeroManager* stage = rewards.heroManager.Get();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(stage->HeroInstance(), nullptr) << "the selected hero stands on the screen's stage";
        EXPECT_FALSE(stage->ShowingHeroId().empty());
        previous = &rewards.GetObject();

        rewards.DonePressed();
        // Instance() turning null shows that the screen was destroyed and not merely hidden, so
        // the next round has to build another.
        ASSERT_TRUE(player.Pump([] { return UI::EndGameRewardsScreen::Instance() == nullptr; })) << match;
    }
    // An empty function takes the stub out again, so that it does not stay installed for later
    // tests.
    MenuHeroManager::SetViewFactory({});
    EndGameRecords::Clear();
}

} // namespace
