/*
 * Drives the reconnection keeper and the connection state logger by hand: the tests raise the
 * realtime client's events or change the fake service's state, then read the keeper's public
 * fields and the captured log. Analytics events are checked through that log, where each one
 * appears as an entry starting with "Track event: ". The Keeper fixture runs one frame while it is
 * built, so each test starts with the first state already reported.
 */
#include "client/flow/rooms/realtime_reconnector.h"
#include "client/foundation/player_events.h"
#include "platform/sdk/analytics_sdk.h"
#include "tests/flow/flow_fixture.h"
#include "tests/flow/menu_fixture.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

using client::RealtimeReconnector;

namespace {

using sdk::test::FixedClock;

/// The keeper and the state logger over the fake realtime service, with the analytics hub; no backend, so the
/// keeper's own attempts wait and the test plays the service's callbacks.
struct Keeper : flow_test::RealtimeWorld {
    Keeper() {
        // Set before the first frame, so the state logger's first report is of Disconnected.
        fake->state = client::RealtimeService::State::Disconnected;
        world.CreateObject("Analytics").AddComponent<client::PlayerEvents>(analytics);
        keeper = &world.CreateObject("Realtime keeper").AddComponent<RealtimeReconnector>();
        world.CreateObject("Realtime log").AddComponent<client::LogWhenRealtimeConnectionChanges>();
        Frames(1);
    }
    // Tests in one process share the same profile path, so removing it keeps saved analytics data
    // from reaching the next test.
    ~Keeper() { std::filesystem::remove_all(profile); }
    int Count(const std::string& event) const {
        return static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
            // The newline ends the event name, so a name that is only the beginning of a longer
            // one does not match.
            return line.starts_with("Track event: " + event + "\n");
        }));
    }
    client::RealtimeEvents& Events() const { return client::RealtimeClient::Instance()->Events(); }

    menu_test::LogLines log;
    // Declared before analytics, as is the clock, because members are built in declaration order
    // and the analytics hub takes both. The process id keeps test processes running at the same
    // time apart.
    std::filesystem::path profile =
        std::filesystem::temp_directory_path() / ("realtime_keeper_" + std::to_string(getpid()));
    FixedClock clock;
    std::shared_ptr<sdk::AnalyticsSdk> analytics = std::make_shared<sdk::AnalyticsSdk>(profile, clock);
    // Points at a component held by the world and does not own it.
    RealtimeReconnector* keeper = nullptr;
};

TEST(RealtimeKeeper, WithoutABackendNothingConnects) {
    Keeper k;
    k.Frames(30);
    EXPECT_EQ(k.fake->connects, 0);
    EXPECT_TRUE(k.keeper->attemptReconnection);
}

TEST(RealtimeKeeper, OnlyAnAttemptThatNeverGotThroughCountsAsAFailedConnection) {
    Keeper k;
    // Cleared by hand so that the true seen below can only come from the disconnect event.
    k.keeper->attemptReconnection = false;
    k.Events().disconnected.Raise("ServerTimeout");
    EXPECT_TRUE(k.keeper->attemptReconnection);
    EXPECT_EQ(k.Count("realtime_failed_to_connect_to_realtime"), 1);
    EXPECT_THAT(k.log.lines, testing::Contains(testing::HasSubstr("DisconnectCause: \"ServerTimeout\"")));

    k.keeper->attemptReconnection = false;
    // This success is what separates the two drops: the same cause follows, yet the failure count
    // stays at 1.
    k.Events().connected.Raise();
    k.Events().disconnected.Raise("ServerTimeout");
    EXPECT_TRUE(k.keeper->attemptReconnection) << "every drop asks for a new connection";
    EXPECT_EQ(k.Count("realtime_failed_to_connect_to_realtime"), 1) << "a drop after a connection is no failure";
}

TEST(RealtimeKeeper, ARefusedAuthenticationHoldsUntilAConnectionSucceeds) {
    Keeper k;
    k.Events().customAuthenticationFailed.Raise("refused");
    EXPECT_EQ(k.keeper->lastError, RealtimeReconnector::Error::AuthenticationFailed);
    // Running frames shows that the error is not cleared by time passing, only by the connected
    // event below.
    k.Frames(3);
    EXPECT_EQ(k.keeper->lastError, RealtimeReconnector::Error::AuthenticationFailed);
    k.Events().connected.Raise();
    EXPECT_EQ(k.keeper->lastError, RealtimeReconnector::Error::NoError);
}

TEST(RealtimeStateLog, ReportsEachChangeOnceAndTheFirstFromNothing) {
    Keeper k;
    // The one report comes from the frame run in the fixture's constructor, and later counts build
    // on it, so the test stops here if it is missing.
    ASSERT_EQ(k.Count("realtime_state_changed"), 1);
    EXPECT_THAT(k.log.lines, testing::Contains(testing::HasSubstr("PrevState: \"\"")));
    k.Frames(5);
    EXPECT_EQ(k.Count("realtime_state_changed"), 1) << "an unchanged state is not reported again";
    k.fake->state = client::RealtimeService::State::Connected;
    // Two frames see the new state but only the first finds a change, so the count goes from 1 to
    // 2, not 3.
    k.Frames(2);
    EXPECT_EQ(k.Count("realtime_state_changed"), 2);
    EXPECT_THAT(k.log.lines, testing::Contains(testing::HasSubstr("changed from 'Disconnected' to")));
}

} // namespace
