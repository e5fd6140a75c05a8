// The loading screen's last stage on the baked content: it loads the client asset database itself.

#include "client/assets/asset_db.h"
#include "client/flow/loading/loading.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

namespace {

using client::UI::Loading;

TEST(LoadingScreen, ItsAssetStageLoadsTheAssetDatabaseWhenNoScreenHasYet) {
    // The database is global to the process, so one loaded by an earlier test would hide whether
    // the screen loads it.
    client::AssetDB::Dispose();
    client::AssetDB::SetContentFolder(SKIRLANE_BAKED_CONTENT);
    ASSERT_FALSE(client::AssetDB::Loaded());

    engine::World world;
    engine::Object& object = world.CreateObject("Loading");
    // Kept inactive until the panel is assigned, so the screen does not wake without it.
    object.SetActive(false);
    engine::Object& panel = world.CreateObject("Loading panel", &object);
    auto& screen = object.AddComponent<Loading>();
    screen.panel = &panel;
    object.SetActive(true);
    Loading::ShowScreen();
    for (int frame = 0; frame < 3; ++frame) world.RunFrame(1.0f / 60);

    EXPECT_TRUE(client::AssetDB::Loaded());
    // These assertions stop the test before an empty optional is read.
    ASSERT_TRUE(screen.analytics.loadAssets.has_value());
    const auto& result = screen.analytics.loadAssets->resultState;
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->isSuccess);
    // Leaves the process without a database, as the test found it.
    client::AssetDB::Dispose();
}

} // namespace
