/*
 * Tests the social SDK's start-up and its event log. Init reports back through the frame queue,
 * and events are then read back from the JSON-lines file in a temporary folder.
 */
#include "platform/sdk/social_sdk.h"
#include "sdk_test_support.h"

#include <gtest/gtest.h>

using namespace sdk;
using sdk::test::FixedClock;
using sdk::test::ReadRecords;
using sdk::test::TempFolder;

TEST(SocialSdk, InitialisesInALaterFrameThenRecordsActivationsAndAppEvents) {
    const TempFolder folder;
    const FixedClock clock;
    test::FrameQueue executor;
    SocialSdk social(folder.Path(), clock, executor);
    EXPECT_THROW(social.ActivateApp(), std::logic_error);
    bool called = false;
    // The state is read inside the callback, which shows that it is already set when the callback
    // runs.
    social.Init([&] { called = social.IsInitialized(); });
    EXPECT_FALSE(social.IsInitialized());
    executor.RunPending();
    EXPECT_TRUE(called);
    social.ActivateApp();
    social.LogAppEvent("level_up");
    social.LogAppEvent("purchase", 4.5, {{"item", "hero"}, {"count", 2}});
    EXPECT_THROW(social.LogAppEvent(""), std::invalid_argument);
    const auto records = ReadRecords(folder.Path() / "social" / "events.jsonl");
    // One activation and two events; the event with an empty name was refused without leaving a
    // record.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].at("type"), "activate_app");
    EXPECT_EQ(records[0].at("appId"), "skirlane");
    EXPECT_TRUE(records[1].at("valueToSum").is_null());
    EXPECT_EQ(records[2].at("valueToSum").as_double(), 4.5);
    EXPECT_EQ(records[2].at("parameters").at("count").as_int64(), 2);
}

TEST(SocialSdk, InitialisationFailsWithoutAnAppIdAndWhenTheFileCannotBeOpened) {
    const TempFolder folder;
    const FixedClock clock;
    test::FrameQueue executor;
    // The list has only index 0, so the selected index 1 names no app.
    SocialSdk noApp(folder.Path(), clock, executor, {.appIds = {"only-test"}, .selectedAppIndex = 1});
    int calls = 0;
    noApp.Init([&] { ++calls; });
    std::filesystem::create_directories(folder.Path() / "blocked");
    // A directory with the log file's name makes opening that file fail.
    std::filesystem::create_directories(folder.Path() / "blocked" / "social" / "events.jsonl");
    SocialSdk blocked(folder.Path() / "blocked", clock, executor);
    blocked.Init([&] { ++calls; });
    executor.RunPending();
    // The callback comes after a failed start too, so callers have to ask IsInitialized for the
    // outcome.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(noApp.IsInitialized());
    EXPECT_FALSE(blocked.IsInitialized());
    EXPECT_THROW(noApp.LogAppEvent("x"), std::logic_error);
}
