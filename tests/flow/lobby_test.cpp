/*
 * Covers the daily XP bonus window, from its remote text to the match rewards and the banner, and
 * the hero that the player can tap or turn. The window tests pass fixed UTC times or a clock
 * variable through the environment, so nothing depends on the real time. The spin tests feed
 * pointer events straight to the component and use the length of a frame as the length of a press.
 */
#include "client/backend/game_region.h"
#include "client/backend/remote_config_sdk.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/lobby/lobby.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/flow/lobby/xp_bonus_window.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/modes/rules/match_rewards.h"
#include "platform/engine/world.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono;
using client::XPBonusWindow;

namespace {

// Builds a UTC time in a fixed month, so cases need only a day, an hour and a minute.
XPBonusWindow::TimePoint At(int day, int hour, int minute) {
    return sys_days{year{2026} / December / day} + hours(hour) + minutes(minute);
}

// The start belongs to the window and the end does not: with 18:00 plus two hours, 18:00 is active
// and 20:00 already points to the next day. A window from 23:00 does not carry past midnight, so
// 00:30 on the 11th is inactive until 23:00 that same day.
TEST(XPBonusWindow, OnlyTheWindowOfTheSameUtcDayCounts) {
    const XPBonusWindow::Config evening{hours(18), hours(2), 0.5f, true};
    const XPBonusWindow::Config lateNight{hours(23), hours(2), 0.5f, true};
    struct Case {
        XPBonusWindow::Config config;
        XPBonusWindow::TimePoint time;
        XPBonusWindow::Status expected;
    };
    const Case cases[] = {
        {evening, At(10, 17, 59), {XPBonusWindow::NotActive{At(10, 18, 0)}}},
        {evening, At(10, 18, 0), {XPBonusWindow::Active{At(10, 20, 0), 0.5f}}},
        {evening, At(10, 20, 0), {XPBonusWindow::NotActive{At(11, 18, 0)}}},
        {lateNight, At(11, 0, 30), {XPBonusWindow::NotActive{At(11, 23, 0)}}},
    };
    for (const auto& c : cases) EXPECT_EQ(XPBonusWindow::Status::At(c.time, c.config), c.expected);
    // Without a configuration the status is inactive with no next start, and the multiplier is 0
    // rather than 1.
    const auto none = XPBonusWindow::Status::At(At(10, 12, 0), std::nullopt);
    EXPECT_EQ(none, XPBonusWindow::Status{XPBonusWindow::NotActive{}});
    EXPECT_FALSE(none.IsActive());
    EXPECT_EQ(none.Multiplier(), 0);
    EXPECT_EQ(XPBonusWindow::Status{XPBonusWindow::Unknown{}}.Multiplier(), 0);
}

TEST(XPBonusWindow, TheMatchRewardsReadTheRemoteWindowOnTheWorldsClockWhileItLives) {
    XPBonusWindow::TimePoint now = At(10, 18, 30);
    engine::Environment environment;
    // Reads the local variable at each call, so assigning to it moves the world's clock.
    environment.utcNow = [&now] { return now; };
    auto world = std::make_unique<engine::World>(environment);
    world->CreateObject("Queue").AddComponent<client::MainThreadTaskQueue>();
    client::GameRegion::SaveToPreferences(client::GameRegion::Tag::US);
    // The window is JSON held as a string inside the outer JSON, hence the escaped quotes.
    const std::string text =
        R"({"xpBonusWindow":"{\"dailyStartTimeUtc\":\"18:00:00\",\"duration\":\"02:00:00\",\"xpMultiplier\":0.5,)"
        R"(\"showInLobby\":true}"})";
    world->CreateObject("Config").AddComponent<client::RemoteConfigStore>(std::make_shared<client::RemoteConfigSdk>(
        [&text](const std::function<void(online::Result<std::string>)>& done) {
            done(online::Result<std::string>::Success(text));
        }));
    client::InstallBonusWindowSource(world->CreateObject("Services"));
    // The fetch answers at once, but the store becomes ready over later frames; the limit of 100
    // keeps a failure from hanging the test.
    for (int frame = 0; frame < 100 && !client::RemoteConfigStore::InstanceInitialized(); ++frame)
        world->RunFrame(0.02f);
    ASSERT_TRUE(client::RemoteConfigStore::InstanceInitialized());

    auto settings = client::DetailedRewards::LiveSettings();
    EXPECT_TRUE(settings.happyHour);
    EXPECT_EQ(settings.happyHourRewardMultiplier, 0.5f);
    now = At(10, 20, 0);
    EXPECT_FALSE(client::DetailedRewards::LiveSettings().happyHour) << "the window has closed";
    // Back inside the window before the world goes, so the false that follows comes from the lost
    // clock and not from the hour.
    now = At(10, 19, 0);
    world.reset();
    EXPECT_FALSE(client::DetailedRewards::LiveSettings().happyHour) << "no clock without the world";
}

TEST(XPBonusWindow, ReadsItsRemoteText) {
    // The duration reads as days, then hours, minutes, seconds and a fraction: one day and two
    // hours make 26 hours, and the half second is dropped.
    const auto config = XPBonusWindow::Config::Parse(
        R"({"dailyStartTimeUtc":"18:30:00","duration":"1.02:00:00.5000000","xpMultiplier":0.25,"showInLobby":true})");
    EXPECT_EQ(config.dailyStartTimeUtc, hours(18) + minutes(30));
    EXPECT_EQ(config.duration, hours(26));
    EXPECT_FLOAT_EQ(config.xpMultiplier, 0.25f);
    EXPECT_TRUE(config.showInLobby);
    // A wrong JSON type, missing keys, an hour of 25 and text that is not JSON all end in the same
    // exception type, so a caller has one to catch.
    for (const char* bad : {"[]", "{}", R"({"dailyStartTimeUtc":"25:00:00","duration":"01:00:00","xpMultiplier":1,
                              "showInLobby":true})",
                            "not json"})
        EXPECT_THROW(XPBonusWindow::Config::Parse(bad), std::invalid_argument) << bad;
}

// The fraction becomes a percentage without trailing zeros, so 0.125 gives 12.5. Hours turn from
// 24 to 12: 20 is 8PM, 0 is 12AM and 12 stays 12PM.
TEST(LobbyBanner, ShowsThePercentAndTheLocalEnd) {
    EXPECT_EQ(client::UI::Lobby::BonusText(0.25f, 20, 0, "UTC"), "+25% Bonus rewards until 8:00PM UTC!");
    EXPECT_EQ(client::UI::Lobby::BonusText(0.5f, 0, 5, "CET"), "+50% Bonus rewards until 12:05AM CET!");
    EXPECT_EQ(client::UI::Lobby::BonusText(0.125f, 12, 30, "EST"), "+12.5% Bonus rewards until 12:30PM EST!");
}

} // namespace

namespace {

// The spin's callback list takes an object, not a listener, so the listener has to be a component
// on one.
struct TapCounter final : engine::Component, client::CharacterSpinPressedListener {
    int taps = 0;
    void OnCharacterSpinPressed(client::CharacterSpin&) override { ++taps; }
};

TEST(CharacterSpin, OnlyAShortPressThatStaysInPlaceIsATap) {
    engine::World world;
    world.SetScreenSize({1000, 800}); // A tap stays within 40 pixels.
    auto& listener = world.CreateObject("Listener").AddComponent<TapCounter>();
    auto& spin = world.CreateObject("Spin").AddComponent<client::CharacterSpin>();
    spin.callbacks.emplace_back(&listener.GetObject());
    world.RunFrame(0.02f);
    struct Case {
        float seconds;
        glm::vec2 moved;
        bool tap;
    };
    // The distance limit is exclusive: 40 pixels fails and 39 passes, while (10, 10) is only about
    // 14 away. A press of 0.48 seconds still counts and one of 0.6 does not.
    for (const auto& c : {Case{0.1f, {10, 10}, true}, Case{0.1f, {40, 0}, false}, Case{0.6f, {0, 0}, false},
                          Case{0.48f, {0, 39}, true}}) {
        const int before = listener.taps;
        engine::PointerEvent down;
        down.position = {500, 400};
        spin.OnPointerDown(down);
        // One frame as long as the press is what makes time pass between down and up.
        world.RunFrame(c.seconds);
        engine::PointerEvent up = down;
        up.position += c.moved;
        spin.OnPointerUp(up);
        EXPECT_EQ(listener.taps - before, c.tap ? 1 : 0) << c.seconds << " s, " << c.moved.x << ", " << c.moved.y;
    }
    // Another pointer's release ends nothing.
    engine::PointerEvent down;
    spin.OnPointerDown(down);
    engine::PointerEvent other = down;
    other.pointerId = down.pointerId + 1;
    // Released at once and in place, this would be a tap if the pointer's id were ignored. The
    // total stays at the two taps from the table.
    spin.OnPointerUp(other);
    EXPECT_EQ(listener.taps, 2);
}

// A screen resets the turn as it shows, which may come before the spin's first frame: the hero still stands as
// authored, facing the camera, and turns from there.
TEST(CharacterSpin, AResetBeforeTheFirstFrameKeepsTheAuthoredRotation) {
    engine::World world;
    engine::Object& spawn = world.CreateObject("Spawn");
    const glm::quat authored = glm::angleAxis(glm::radians(160.0f), glm::vec3(0, 1, 0));
    spawn.local.rotation = authored;
    engine::Object& turn = world.CreateObject("Turn");
    // Inactive until spinTransform is set, so the component wakes with its target in place.
    turn.SetActive(false);
    auto& spin = turn.AddComponent<client::CharacterSpin>();
    spin.spinTransform = &spawn;
    turn.SetActive(true);
    // No frame has run since activation, so the reset must already know the authored rotation.
    spin.ResetRotation();
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(spawn.local.rotation, authored), 1.0f, 1e-5f);
    // Five seconds of turning, so the second reset has a changed rotation to undo.
    for (int i = 0; i < 50; ++i) world.RunFrame(0.1f); // It turns slowly at rest.
    spin.ResetRotation();
    EXPECT_NEAR(glm::dot(spawn.local.rotation, authored), 1.0f, 1e-5f);
}

} // namespace
