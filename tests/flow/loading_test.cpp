#include "client/flow/loading/loading.h"
#include "client/foundation/player_events.h"
#include "platform/sdk/analytics_sdk.h"
#include "platform/sdk/clock.h"
#include "tests/flow/menu_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using namespace menu_test;
using client::UI::Loading;

namespace {

struct FixedClock : sdk::Clock {
    std::chrono::system_clock::time_point Now() const override { return {}; }
};

class LoadingStageTest : public testing::Test {
protected:
    LoadingStageTest() {
        RegisterTypes();
        world.CreateObject("Analytics").AddComponent<client::PlayerEvents>(analytics);
    }
    void TearDown() override { std::filesystem::remove_all(profile); }
    int Results() const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
            return line.starts_with("Track event: loading_stage_backend_result");
        }));
    }

    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("loading_stage_" + std::to_string(getpid()));
    FixedClock clock;
    std::shared_ptr<sdk::AnalyticsSdk> analytics = std::make_shared<sdk::AnalyticsSdk>(profile, clock);
    engine::World world;
    LogLines log;
};

TEST_F(LoadingStageTest, ReportsAnOutcomeOnceUntilItChangesAndTimesTheLatestReport) {
    Loading::LoadingStage stage{"backend", 10, std::nullopt};
    EXPECT_EQ(stage.ElapsedBeforeCurrentResult(), std::nullopt);
    stage.Update(Loading::LoadingStageResult::Error("Failed to login to backend: no"), 11);
    stage.Update(Loading::LoadingStageResult::Error("Failed to login to backend: no"), 12);
    EXPECT_EQ(Results(), 1) << "a failure that goes on is reported once";
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("Message: \"Failed to login to backend: no\"")));
    for (double now : {13.0, 14.0, 16.0}) stage.Update(Loading::LoadingStageResult::Success(), now);
    EXPECT_EQ(Results(), 2) << "the change to success is reported once";
    EXPECT_EQ(stage.ElapsedBeforeCurrentResult(), 6.0) << "every report refreshes the result's time";
}

} // namespace
