/*
 * Checks how a loading stage reports its outcome to analytics, both in the hub's log and in the
 * stored event file. Tests pass the time to Update as plain numbers, so elapsed times are exact.
 * The fixture joins a stage to a real analytics SDK through a PlayerEvents component, with a
 * private profile folder and a fixed clock. The log lines give the number of reports, and the
 * event file gives the order of their properties.
 */
#include "client/flow/loading/loading.h"
#include "client/foundation/player_events.h"
#include "platform/sdk/analytics_sdk.h"
#include "tests/flow/menu_fixture.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace menu_test;
using client::UI::Loading;

namespace {

using sdk::test::FixedClock;

class LoadingStageTest : public testing::Test {
protected:
    LoadingStageTest() {
        RegisterTypes();
        world_.CreateObject("Analytics").AddComponent<client::PlayerEvents>(analytics_);
    }
    void TearDown() override { std::filesystem::remove_all(profile_); }
    // Counts log lines by prefix, whatever the outcome, so a failure and a later success make two.
    int Results() const {
        return static_cast<int>(std::count_if(log_.lines.begin(), log_.lines.end(), [](const std::string& line) {
            return line.starts_with("Track event: loading_stage_backend_result");
        }));
    }

    // The process id keeps test processes running side by side out of each other's folder. This
    // member and the clock stand before the SDK because its initializer uses both.
    std::filesystem::path profile_ =
        std::filesystem::temp_directory_path() / ("loading_stage_" + std::to_string(getpid()));
    FixedClock clock_;
    std::shared_ptr<sdk::AnalyticsSdk> analytics_ = std::make_shared<sdk::AnalyticsSdk>(profile_, clock_);
    engine::World world_;
    LogLines log_;
};

TEST_F(LoadingStageTest, ReportsAnOutcomeOnceUntilItChangesAndTimesTheLatestReport) {
    Loading::LoadingStage stage{"backend", 10, std::nullopt};
    EXPECT_EQ(stage.ElapsedBeforeCurrentResult(), std::nullopt);
    stage.Update(Loading::LoadingStageResult::Error("Failed to login to backend: no"), 11);
    // The same error again at 12 adds no event, since the outcome has not changed.
    stage.Update(Loading::LoadingStageResult::Error("Failed to login to backend: no"), 12);
    EXPECT_EQ(Results(), 1) << "a failure that goes on is reported once";
    EXPECT_THAT(log_.lines, testing::Contains(testing::HasSubstr("Message: \"Failed to login to backend: no\"")));
    // Three successes make one event, but each moves the result's time: the last at 16 less the
    // start at 10 gives 6.
    for (double now : {13.0, 14.0, 16.0}) stage.Update(Loading::LoadingStageResult::Success(), now);
    EXPECT_EQ(Results(), 2) << "the change to success is reported once";
    EXPECT_EQ(stage.ElapsedBeforeCurrentResult(), 6.0) << "every report refreshes the result's time";
}

TEST_F(LoadingStageTest, AResultEventListsItsPropertiesInTheOrderTheyAreAdded) {
    Loading::LoadingStage stage{"backend", 10, std::nullopt};
    stage.Update(Loading::LoadingStageResult::Error("no"), 70);
    stage.Update(Loading::LoadingStageResult::Success(), 130);
    // Called before the file is opened, so that the events are on disk to be read.
    analytics_->UploadOnPause();

    std::vector<std::vector<std::string>> orders;
    std::ifstream events(profile_ / "analytics" / "events.jsonl");
    for (std::string line; std::getline(events, line);) {
        const boost::json::object record = boost::json::parse(line).as_object();
        // The type is tested first, so a record of another type is skipped without being asked for
        // a name; at() throws on a missing key.
        if (record.at("type") != "event" || record.at("name") != "loading_stage_backend_result") continue;
        std::vector<std::string>& keys = orders.emplace_back();
        // A Boost.JSON object iterates in the order of insertion, so parsing keeps the order found
        // in the file.
        for (const auto& property : record.at("properties").as_object()) keys.emplace_back(property.key());
    }
    // The first result has a message but no earlier result to measure from; the success has the
    // reverse. Only the keys are compared, not the minutes.
    EXPECT_EQ(orders, (std::vector<std::vector<std::string>>{
                          {"Success", "Message", "MinutesSinceStart"},
                          {"Success", "MinutesSinceLastResult", "MinutesSinceStart"},
                      }));
    EXPECT_THAT(log_.lines, testing::Contains(testing::HasSubstr("Success: true\nMinutesSinceLastResult: ")))
        << "the hub's own line keeps that order too";
}

} // namespace
