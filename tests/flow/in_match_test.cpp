#include "client/backend/game_region.h"
#include "client/flow/match_screens/in_match_screens.h"
#include "client/flow/match_start/local_match_end.h"
#include "client/flow/rooms/match_launcher.h"
#include "client/match/game_manager.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/widgets/text.h"
#include "tests/flow/flow_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(BadNetworkIndicator, ABadPingForOneFrameShowsTheIconForItsWholeMinimum) {
    flow_test::RealtimeWorld rt;
    auto& icon = rt.world.CreateObject("Icon").AddComponent<client::BadNetworkIndicator>();
    icon.badPingThreshold = 200;
    rt.Frames(10);
    EXPECT_EQ(icon.alpha, 0);
    client::RealtimeClient::Instance()->ReportPong(350);
    rt.Frames(1);
    client::RealtimeClient::Instance()->ReportPong(40);
    rt.Frames(58);
    EXPECT_LT(icon.alpha, 1) << "it fades in over a second";
    rt.Frames(6);
    EXPECT_EQ(icon.alpha, 1);
    rt.Frames(50);
    EXPECT_EQ(icon.alpha, 1) << "shown for at least a second once in";
    rt.Frames(80);
    EXPECT_EQ(icon.alpha, 0) << "then faded out";
}

TEST(LeaveButton, LeavesWithoutAnalyticsOrASessionRecord) {
    flow_test::RealtimeWorld rt;
    int left = 0;
    client::MatchLauncher::InstallRunning({[&] { ++left; }, nullptr});
    rt.world.CreateObject("Leave").AddComponent<client::LeaveButton>().LeaveGame();
    client::MatchLauncher::InstallRunning({});
    EXPECT_EQ(left, 1);
}

TEST(RegionChanger, StoresOrForgetsTheRegionAndQuits) {
    flow_test::RealtimeWorld rt;
    auto& changer = rt.world.CreateObject("Region").AddComponent<client::UI::RegionChanger>();
    changer.SetSEA();
    EXPECT_EQ(client::GameRegion::LoadFromPreferences(), client::GameRegion::Tag::SEA);
    EXPECT_TRUE(rt.world.QuitRequested());
    changer.ClearRegion();
    EXPECT_EQ(client::GameRegion::LoadFromPreferences(), std::nullopt);
}

TEST(CurrentRegionText, NamesTheSavedRegionEachTimeItShows) {
    flow_test::RealtimeWorld rt;
    client::GameRegion::DeleteFromPreferences();
    engine::Object& dialog = rt.world.CreateObject("Region");
    engine::Object& line = rt.world.CreateObject("Current", &dialog);
    auto& text = line.AddComponent<engine::Text>();
    line.AddComponent<client::UI::CurrentRegionText>();
    EXPECT_EQ(text.text, "No region chosen yet: the game plays on the nearest.");
    dialog.SetActive(false);
    client::GameRegion::SaveToPreferences(client::GameRegion::Tag::SEA);
    dialog.SetActive(true);
    EXPECT_EQ(text.text, "You play in SEA.") << "a dialog opened again shows the region saved meanwhile";
    client::GameRegion::DeleteFromPreferences();
}

TEST(LocalMatchEnd, TheTeardownOfAMatchWithoutMenusClosesTheProgram) {
    for (const bool completed : {true, false}) {
        engine::World world;
        client::LocalMatchEnd end(world);
        auto& manager = world.CreateObject("Game").AddComponent<client::GameManager>();
        world.RunFrame(1.0f / 60);
        manager.TeardownGame(completed, completed);
        EXPECT_FALSE(world.QuitRequested()) << "the teardown finishes over the frames that follow";
        for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0f / 60);
        EXPECT_TRUE(world.QuitRequested()) << completed;
    }
    EXPECT_EQ(client::MenuSeam::Get(), nullptr) << "the seam is taken out with its owner";
}

} // namespace
