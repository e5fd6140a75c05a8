#include "client/meta/progression/end_game_rank_screen.h"
#include "tests/meta/meta_fixture.h"

#include <gtest/gtest.h>

using namespace client;

namespace {

TEST(RankScreen, WalksOnlyWhileVisibleAndATapSkipsTheWait) {
    metatest::Server server;
    metatest::Player player(server, "rank-device-0001");
    player.Screen("meta/screens/rank_screen.json");
    auto& screen = *UI::EndGameRankScreen::Instance();
    const MetaCatalogue& catalogue = *MetaContent::Catalogue();
    screen.Setup(catalogue.tiers, 1, 4, 0); // Copper: three trophies a rank.
    EXPECT_EQ(screen.TrophyCount(), 3u);
    EXPECT_EQ(screen.FilledTrophies(), 1u);
    EXPECT_EQ(screen.bonusTrophyText.Get()->text, "+3 trophies for win");
    ASSERT_NE(screen.TierInstance(), nullptr);
    EXPECT_EQ(screen.TierInstance()->Name(), "Tier badge 1");
    ASSERT_NE(screen.RankInstance(), nullptr);
    EXPECT_EQ(screen.RankInstance()->Children().size(), 1u); // Rank 1: one star.

    player.Frames(100); // Hidden: the walk waits for the player.
    EXPECT_EQ(screen.FilledTrophies(), 1u);

    UI::EndGameRankScreen::ShowScreen();
    player.Frames(static_cast<int>(screen.initTime / 0.02f) + 2);
    EXPECT_EQ(screen.FilledTrophies(), 2u);
    screen.SkipWait();
    EXPECT_EQ(screen.FilledTrophies(), 3u); // The row is full for a moment,
    screen.SkipWait();
    EXPECT_EQ(screen.FilledTrophies(), 0u); // then the rank-up starts the next rank's row.
    EXPECT_EQ(screen.rankText.Get()->text, "Copper 2");
    EXPECT_EQ(screen.announcementText.Get()->text, "Rank up!");
    ASSERT_NE(screen.RankInstance(), nullptr);
    EXPECT_EQ(screen.RankInstance()->Children().size(), 2u); // The rank-up rebuilt the badge.
    ASSERT_TRUE(player.Pump([&] { return screen.Walk()->IsDone(); }));
    EXPECT_EQ(screen.FilledTrophies(), 1u);
    EXPECT_EQ(screen.announcementText.Get()->text, "Rank up! 2 trophies to next rank!");
}

} // namespace
