/*
 * Checks the analytics SDK through what it leaves on disk: event records read back from its events
 * file, and user properties that outlive the instance that set them. The AnalyticsTest fixture
 * gives each test its own folder and a fixed clock, and opening the SDK again on that folder
 * stands for a restart. Initialise has to come before anything is tracked or set. The rest covers
 * refused values, damaged files and automatic sessions.
 */
#include "platform/sdk/analytics_sdk.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace sdk;
using sdk::test::FixedClock;
using sdk::test::ReadRecords;
using sdk::test::TempFolder;
using sdk::test::WriteText;

namespace {

struct AnalyticsTest : ::testing::Test {
    TempFolder folder;
    FixedClock clock;

    // Automatic session events are off by default because they would add records of their own and
    // upset the counts and indexes the tests rely on.
    std::unique_ptr<AnalyticsSdk> Open(AnalyticsOptions options = {.sdkLogging = false,
                                                                   .automaticSessionEvents = false}) {
        auto analytics = std::make_unique<AnalyticsSdk>(folder.Path(), clock);
        analytics->Initialise("dev-key", options);
        return analytics;
    }
};

} // namespace

// A string literal must stay text, although C++ would also convert its pointer to bool. The int is
// widened to 64 bits and the float to double.
TEST(PropertyValue, TakesEachKindOfValueAsItself) {
    EXPECT_TRUE(std::holds_alternative<std::string>(PropertyValue("text")));
    EXPECT_TRUE(std::holds_alternative<std::int64_t>(PropertyValue(5)));
    EXPECT_TRUE(std::holds_alternative<double>(PropertyValue(2.5f)));
    EXPECT_TRUE(std::holds_alternative<bool>(PropertyValue(true)));
}

TEST_F(AnalyticsTest, RecordsEventsWithTypedPropertiesAndTheTime) {
    auto analytics = Open();
    analytics->TrackEvent("matchmaking_state_changed", {{"NewState", "Searching"},
                                                        {"NumberHumans", 6},
                                                        {"Average FPS", 59.5},
                                                        {"Offline", false},
                                                        {"Broken", std::nan("")}});
    analytics->TrackEvent("app_opened");
    const auto records = ReadRecords(analytics->EventsPath());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].at("time"), "2024-03-05T09:07:00.000Z");
    EXPECT_EQ(records[0].at("type"), "event");
    EXPECT_EQ(records[0].at("name"), "matchmaking_state_changed");
    const auto& properties = records[0].at("properties").as_object();
    EXPECT_EQ(properties.at("NewState"), "Searching");
    EXPECT_EQ(properties.at("NumberHumans").as_int64(), 6);
    EXPECT_EQ(properties.at("Average FPS").as_double(), 59.5);
    EXPECT_EQ(properties.at("Offline"), false);
    // JSON has no NaN, so an event keeps the property with a null value rather than losing the
    // whole record.
    EXPECT_TRUE(properties.at("Broken").is_null());
    EXPECT_TRUE(records[1].at("properties").as_object().empty());
}

TEST_F(AnalyticsTest, RefusesUseBeforeInitialisationAndNamelessRecords) {
    AnalyticsSdk analytics(folder.Path(), clock);
    EXPECT_THROW(analytics.TrackEvent("early"), std::logic_error);
    EXPECT_THROW(analytics.SetUserProperties({{"level", 1}}), std::logic_error);
    analytics.Initialise("key");
    EXPECT_THROW(analytics.TrackEvent(""), std::invalid_argument);
    EXPECT_THROW(analytics.TrackEvent("event", {{"", 1}}), std::invalid_argument);
}

// Follow "level": set to 3, left alone by the set-once of 9, then 3 + 1 = 4 and 4 + 0.5 = 4.5,
// turning from an integer into a double. "games joined" starts from nothing, so 1 + 2 gives 3.
TEST_F(AnalyticsTest, UserPropertiesSetOnceAndAddAndSurviveARestart) {
    {
        auto analytics = Open();
        analytics->SetUserProperties({{"level", 3}, {"username", "Ada"}});
        analytics->SetUserPropertiesOnce({{"cohort", "A"}, {"level", 9}});
        analytics->SetUserPropertiesOnce({{"cohort", "B"}});
        analytics->AddToUserProperties({{"games joined", 1}});
        analytics->AddToUserProperties({{"games joined", 2}, {"level", 1}});
        analytics->AddToUserProperties({{"user_age_in_days", 0.5}, {"level", 0.5}});
    }
    auto analytics = Open();
    const PropertyMap expected{
        {"level", 4.5}, {"username", "Ada"}, {"cohort", "A"}, {"games joined", 3}, {"user_age_in_days", 0.5}};
    EXPECT_EQ(analytics->UserProperties(), expected);
    const auto records = ReadRecords(analytics->EventsPath());
    // The five records are one set, one set-once and three adds. The second set-once offers only a
    // cohort that already exists, so it writes none.
    ASSERT_EQ(records.size(), 5u) << "a set-once that changes nothing records nothing";
    EXPECT_EQ(records[1].at("operation"), "set_once");
    // Only the property that was really set is recorded; "level" already had a value and is left
    // out.
    EXPECT_EQ(records[1].at("properties").as_object(), (boost::json::object{{"cohort", "A"}}));
    EXPECT_EQ(records[2].at("operation"), "add");
}

// An add applies as a whole or not at all. The first two refused maps pair a valid increment of
// "n" with one that fails, so comparing with the earlier properties catches a half-applied update.
TEST_F(AnalyticsTest, AFailedAddChangesNoProperty) {
    auto analytics = Open();
    // One below the largest 64-bit integer, so adding 2 overflows while adding 1 would still fit.
    analytics->SetUserProperties({{"count", std::numeric_limits<std::int64_t>::max() - 1}, {"name", "x"}, {"n", 1}});
    const PropertyMap before = analytics->UserProperties();
    const std::pair<PropertyMap, const char*> refused[] = {
        {{{"n", 1}, {"count", 2}}, "integer overflow"},
        {{{"n", 1}, {"name", 1}}, "a text property"},
        {{{"n", "1"}}, "a text increment"},
        {{{"n", true}}, "a bool increment"},
        {{{"n", std::numeric_limits<double>::infinity()}}, "an infinite increment"},
    };
    for (const auto& [increments, why] : refused) {
        EXPECT_ANY_THROW(analytics->AddToUserProperties(increments)) << why;
        EXPECT_EQ(analytics->UserProperties(), before) << why;
    }
    // 1e308 is a valid double, but twice that is beyond the largest one, about 1.8e308, and would
    // become infinity.
    analytics->SetUserProperties({{"big", 1e308}});
    EXPECT_THROW(analytics->AddToUserProperties({{"big", 1e308}}), std::overflow_error);
    // User properties refuse NaN outright, unlike event properties, where it is recorded as null.
    EXPECT_THROW(analytics->SetUserProperties({{"fps", std::nan("")}}), std::invalid_argument);
}

TEST_F(AnalyticsTest, AnUnreadableUserPropertyFileStartsEmptyAndIsReplaced) {
    std::filesystem::create_directories(folder.Path() / "analytics");
    // The JSON breaks off inside a key, like a write that was cut short. Opening must not throw,
    // and the next set must leave a file that can be read again.
    WriteText(folder.Path() / "analytics" / "user_properties.json", "{\"level\": 3, \"torn");
    auto analytics = Open();
    EXPECT_TRUE(analytics->UserProperties().empty());
    analytics->SetUserProperties({{"level", 4}});
    EXPECT_EQ(Open()->UserProperties(), (PropertyMap{{"level", 4}}));
}

// The session starts with the first event, not when the SDK opens. The second pause finds no open
// session and records nothing, and "c" then opens a new one, which makes six records in all.
TEST_F(AnalyticsTest, AutomaticSessionsEndAtPauseAndStartAgainWithTheNextEvent) {
    auto analytics = Open({.sdkLogging = false, .automaticSessionEvents = true});
    analytics->TrackEvent("a");
    analytics->TrackEvent("b");
    analytics->UploadOnPause();
    analytics->UploadOnPause();
    analytics->TrackEvent("c");
    std::vector<std::string> types;
    for (const auto& record : ReadRecords(analytics->EventsPath())) types.emplace_back(record.at("type").as_string());
    EXPECT_EQ(types,
              (std::vector<std::string>{"session_start", "event", "event", "session_end", "session_start", "event"}));
}

TEST_F(AnalyticsTest, UserPropertiesThatAreNotUtf8AreRepairedAndReadBack) {
    // The byte 0xFF never occurs in UTF-8, so it is replaced by U+FFFD, whose three bytes are EF
    // BF BD.
    Open()->SetUserProperties({{"username", "A\xff"}});
    EXPECT_EQ(Open()->UserProperties(), (PropertyMap{{"username", "A\xef\xbf\xbd"}}));
}
