/*
 * Steps a RankWalk from one trophy total to another on a small two-tier ladder and compares every
 * step with a written-out list. Walk calls Next and then ExecuteTransition until the walk ends,
 * and turns what is displayed after each step into one line of text, so a whole walk compares as a
 * list of strings.
 */
#include "client/meta/progression/rank_walk.h"

#include <gtest/gtest.h>

namespace {

using client::RankWalk;

// Copper has two ranks of three trophies and Bronze two of four. A total of 4 is therefore Copper
// 2 with one trophy, and 6 is Bronze 1 with none.
client::RanksAndTiers Ladder() {
    client::RanksAndTiers ladder;
    ladder.tiers = {{"Copper", 2, 3, "rank_tier_1", {}}, {"Bronze", 2, 4, "rank_tier_2", {}}};
    return ladder;
}

/// Runs the walk to its end; the trophies shown after each step and the announcements, as one line each.
std::vector<std::string> Walk(RankWalk& walk) {
    std::vector<std::string> seen;
    // The guard cuts off a walk that does not finish within 100 steps; the IsDone check below then
    // fails instead of the test hanging.
    for (int guard = 0; walk.Next() && guard < 100; ++guard) {
        const RankWalk::Changes changes = walk.ExecuteTransition();
        const auto& shown = walk.Displayed();
        std::string line = shown.ToString() + " " + std::to_string(shown.pointsTowardsNextRank);
        if (changes.announcement) line += " | " + walk.AnnouncementText();
        if (changes.bonus) line += " | streak";
        seen.push_back(line);
    }
    EXPECT_TRUE(walk.IsDone());
    return seen;
}

TEST(RankWalk, WalksOneTrophyAtATimeAndAnnouncesRanksAndTiers) {
    const struct {
        const char* name;
        int before, after, bonus;
        const char* firstLine;
        std::vector<std::string> steps;
    } cases[] = {
        {"win of three, two from a streak",
         0,
         3,
         2,
         "+1 trophy for win",
         {"Copper 1 1", "Copper 1 1 | streak", "Copper 1 2", "Copper 2 0", "Copper 2 0 | Rank up!",
          "Copper 2 0 | Rank up! 3 trophies to next rank!"}},
        {"all from a streak",
         1,
         3,
         2,
         "No change in trophies",
         {"Copper 1 1 | streak", "Copper 1 2", "Copper 2 0", "Copper 2 0 | Rank up!",
          "Copper 2 0 | Rank up! 3 trophies to next rank!"}},
        {"loss onto the last trophy of the rank below",
         4,
         2,
         0,
         "-2 trophies for loss",
         {"Copper 2 0", "Copper 2 0", "Copper 1 3 | Rank down", "Copper 1 3 | Rank down"}},
        {"loss on past a rank",
         4,
         1,
         0,
         "-3 trophies for loss",
         {"Copper 2 0", "Copper 2 0", "Copper 1 3 | Rank down", "Copper 1 2", "Copper 1 1",
          "Copper 1 1 | Rank down 2 trophies to next rank!"}},
        {"loss out of a tier",
         6,
         5,
         0,
         "-1 trophy for loss",
         {"Bronze 1 0", "Copper 2 3 | Tier down", "Copper 2 3 | Tier down"}},
        {"no change", 2, 2, 0, "No change in trophies", {"Copper 1 2 |  1 trophy to next rank!"}},
    };
    for (const auto& c : cases) {
        RankWalk walk(Ladder(), c.before, c.after, c.bonus, {});
        // Read before walking, this line leaves out the streak's share: 3 - 0 - 2 gives "+1 trophy
        // for win", while 3 - 1 - 2 gives 0 and so "No change in trophies".
        EXPECT_EQ(walk.BonusTrophyText(), c.firstLine) << c.name;
        EXPECT_EQ(Walk(walk), c.steps) << c.name;
    }
}

TEST(RankWalk, StreakLineIsAppendedAfterTheFirstWalk) {
    RankWalk walk(Ladder(), 0, 3, 2, {});
    // The walk has to run first, because the streak's line joins the text only in its course.
    Walk(walk);
    EXPECT_EQ(walk.BonusTrophyText(), "+1 trophy for win\n<color=#33DD33>+2 trophies for win streak!</color>");
}

} // namespace
