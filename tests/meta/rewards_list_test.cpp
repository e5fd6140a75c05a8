/*
 * Checks the arithmetic of the victory road without a server or a screen: which rewards lie around
 * a medal count, how far the way to the next one is done, how the list is sorted, and where the
 * bar ends between two cards. Road builds the lists from pairs of guid and threshold, and the
 * results are compared by guid.
 */
#include "client/meta/progression/rewards_list.h"

#include <gtest/gtest.h>

namespace {

using client::RewardsList;

class FixedReward final : public client::Reward {
public:
    FixedReward(const std::string& id, std::int32_t medals) {
        guid = id;
        name = id;
        unlockMedals = medals;
    }
    // Reward asks for this method. Nothing here collects a reward, so it finishes without a list
    // of changes.
    engine::Task<std::optional<std::vector<client::InventoryChange>>> CollectOnServer() override {
        co_return std::nullopt;
    }
};

RewardsList Road(std::initializer_list<std::pair<const char*, std::int32_t>> rewards) {
    RewardsList list;
    for (auto [id, medals] : rewards) list.rewards.push_back(std::make_shared<FixedReward>(id, medals));
    return list;
}

std::string NameOf(const std::shared_ptr<client::Reward>& reward) {
    return reward ? reward->guid : "none";
}

TEST(VictoryRoad, NeighboursAndProgressAroundThresholds) {
    // "b" and "b2" share a threshold to pin down ties: at 40 medals the previous reward is "b",
    // the first of the two, and the next is "c", since next means strictly above.
    const RewardsList road = Road({{"a", 10}, {"b", 40}, {"b2", 40}, {"c", 100}});
    const struct {
        std::int32_t medals;
        const char* previous;
        const char* next;
        float progress;
    } cases[] = {
        {0, "none", "a", 0.0f},   {5, "none", "a", 0.5f},    {10, "a", "b", 0.0f},
        {25, "a", "b", 0.5f},     {40, "b", "c", 0.0f},      {70, "b", "c", 0.5f},
        {100, "c", "none", 1.0f}, {5000, "c", "none", 1.0f}, {-5, "none", "a", 0.0f},
    };
    // Progress runs from the previous threshold to the next: 25 medals between 10 and 40 give 15 /
    // 30 = 0.5. Before the first reward it counts from zero, so 5 of 10 is also 0.5, and -5 is
    // held at 0.
    for (const auto& c : cases) {
        const auto around = road.GetPreviousAndNextRewards(c.medals);
        EXPECT_EQ(NameOf(around.previous), c.previous) << c.medals;
        EXPECT_EQ(NameOf(around.next), c.next) << c.medals;
        EXPECT_FLOAT_EQ(road.GetProgressToNextReward(c.medals), c.progress) << c.medals;
    }
    // With no reward ahead the way counts as complete, for an empty road too.
    EXPECT_FLOAT_EQ(RewardsList{}.GetProgressToNextReward(3), 1.0f);
}

TEST(VictoryRoad, SortKeepsAuthoredOrderAmongEqualsAndNamesSharedGuids) {
    // "late" is authored first but has the highest threshold, and the guid "x" appears twice with
    // different thresholds.
    RewardsList road = Road({{"late", 50}, {"x", 10}, {"y", 10}, {"x", 20}});
    road.SortByThreshold();
    std::vector<std::string> order;
    order.reserve(road.rewards.size());
    for (const auto& reward : road.rewards) order.push_back(reward->guid + std::to_string(reward->unlockMedals));
    EXPECT_EQ(order, (std::vector<std::string>{"x10", "y10", "x20", "late50"}));
    // The warning has one line for each entry that shares a guid, so "x" is listed twice and "y"
    // not at all.
    EXPECT_EQ(road.GuidCollisionWarning(),
              "There are multiple victory road entries with the same GUID. Expand for details.\n\n\treward=x guid=x"
              "\n\treward=x guid=x");
    EXPECT_FALSE(Road({{"a", 1}, {"b", 2}}).GuidCollisionWarning());
}

TEST(VictoryRoad, BarEndsAtCardCentresAndReachesTheNextMargin) {
    // Values are measured from barMin: the previous centre is -300 - (-500) = 200. The centres lie
    // 400 apart, and the margins of 20 and 30 leave 350 to fill.
    const client::RoadBarGeometry geometry{.barMin = -500,
                                           .barMax = 500,
                                           .previousCenter = -300,
                                           .nextCenter = 100,
                                           .previousMargin = 20,
                                           .nextMargin = 30};
    EXPECT_FLOAT_EQ(RoadBarValue(geometry, 10, 10, 21), 200);            // On the previous card.
    EXPECT_FLOAT_EQ(RoadBarValue(geometry, 20, 10, 21), 200 + 20 + 350); // Next - 1: margin start.
    EXPECT_FLOAT_EQ(RoadBarValue(geometry, 15, 10, 21), 200 + 20 + 350 * 0.5f);
    EXPECT_FLOAT_EQ(RoadBarValue(geometry, 900, 10, std::nullopt), 200 + 20 + 350); // Past the last.
    // Thresholds one medal apart would divide by zero; they count as complete.
    EXPECT_FLOAT_EQ(RoadBarValue(geometry, 11, 10, 11), 200 + 20 + 350);
    bool dropped = false;
    auto tight = geometry;
    // Now the centres are 40 apart, less than the margins' 50. The margins are dropped, the whole
    // 40 is filled, and half of it ends at 220. The flag tells the caller of this case.
    tight.nextCenter = -260;
    EXPECT_FLOAT_EQ(RoadBarValue(tight, 15, 10, 21, &dropped), 200 + 40 * 0.5f);
    EXPECT_TRUE(dropped);
}

} // namespace
