/*
 * Drives a PlayerEvents component in a test world and checks what reaches the analytics SDK. Each
 * test builds its own Hub, calls the sessions or the hub's methods as the client would, then reads
 * the result back from the SDK's events file or its user properties. The file is parsed again on
 * each query, so a check sees what has been written up to that moment. Session lengths depend on a
 * steady clock that moves only when a test adds to `now`, which makes the expected durations
 * exact.
 */
#include "client/backend/remote_config_store.h"
#include "client/foundation/player_events.h"
#include "tests/backend/server_process.h"
#include "tests/services/sdk/sdk_test_support.h"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

using namespace client;

namespace {

using sdk::test::PropertyOf;

using sdk::test::FixedClock;

/// A hub over an analytics SDK writing to a temporary profile, with a steady clock the test moves.
struct Hub {
    // The order of these members matters: the SDK is built from the profile's path and the clock,
    // and `events` needs both the world and the SDK, so each must be declared before its users.
    backendtest::TempDir profile;
    FixedClock clock;
    std::shared_ptr<sdk::AnalyticsSdk> sdk = std::make_shared<sdk::AnalyticsSdk>(profile.Path(), clock);
    std::unique_ptr<engine::World> world = backendtest::MakeWorld();
    std::chrono::steady_clock::time_point now{};
    // The component belongs to the world; the Hub only keeps a reference. The clock hook captures
    // `this`, so a Hub has to stay where it was built, or the hook would read the `now` of another
    // object.
    PlayerEvents& events = [this]() -> PlayerEvents& {
        auto& hub = world->CreateObject("Analytics").AddComponent<PlayerEvents>(sdk);
        hub.steadyNow = [this] { return now; };
        return hub;
    }();

    /// The recorded events as (name, properties JSON) in order.
    std::vector<std::pair<std::string, boost::json::object>> Events() const {
        std::vector<std::pair<std::string, boost::json::object>> recorded;
        std::ifstream file(sdk->EventsPath());
        std::string line;
        while (std::getline(file, line)) {
            auto record = boost::json::parse(line).as_object();
            // The file also holds records of other types, which are skipped. An event without
            // properties gets an empty object, so it still counts as sent.
            if (record.at("type") != "event") continue;
            recorded.emplace_back(std::string(record.at("name").as_string()), record.contains("properties")
                                                                                  ? record.at("properties").as_object()
                                                                                  : boost::json::object{});
        }
        return recorded;
    }
    std::optional<boost::json::object> Last(std::string_view name) const {
        // Each match overwrites the one before, so the latest event of that name wins; the result
        // stays empty when there was none.
        std::optional<boost::json::object> found;
        for (auto& [event, properties] : Events())
            if (event == name) found = properties;
        return found;
    }
    /// The properties of the last event named `name`; throws when none was sent.
    boost::json::object LastSent(std::string_view name) const {
        auto found = Last(name);
        if (!found) throw std::runtime_error("No " + std::string(name) + " event was sent");
        return *found;
    }
};

} // namespace

TEST(AnalyticsSessions, EndingTwiceWarnsAndSendsOnce) {
    Hub hub;
    backendtest::LogLines log;
    hub.events.lobbySession.StartSession(true);
    hub.now += std::chrono::seconds(90);
    hub.events.lobbySession.EndSession(true);
    // The first call used up the start time, so this one has nothing to measure from and leads to
    // the warning instead of a second event. The 90 seconds above are reported in minutes, 90 / 60
    // = 1.5.
    hub.events.lobbySession.EndSession(true);
    const auto end = hub.LastSent("lobby_end");
    EXPECT_DOUBLE_EQ(end.at("Duration").as_double(), 1.5);
    EXPECT_TRUE(end.at("Completed").as_bool());
    EXPECT_TRUE(log.Contains("Start lobby had no defined \"sessionStart\" timestamp when end lobby was called"));
    const auto events = hub.Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.first == "lobby_end"; }), 1);
}

TEST(AnalyticsSessions, GameRecordCountsDropsAndRounds) {
    Hub hub;
    hub.events.gameSession.StartSession("Rogue", 6, 0, "Harbour", "Siege", false);
    // The game started with 6 humans and 0 bots. After 2 drops the event reports 4 humans and 2
    // bots, so the dropped seats are counted as bots.
    hub.events.gameSession.PlayersDropped(2, true);
    const auto dropped = hub.LastSent("game_dropped_players");
    EXPECT_EQ(dropped.at("NumberHumans").as_int64(), 4);
    EXPECT_EQ(dropped.at("NumberBots").as_int64(), 2);
    EXPECT_EQ(dropped.at("NumberHumansDropped").as_int64(), 2);
    // The first pass plays the game started above and the second starts another, which gives two
    // games joined. The finished rounds add up across both passes: the last game_end reports 2.
    for (int match = 0; match < 2; ++match) {
        if (match) hub.events.gameSession.StartSession("Rogue", 6, 0, "Harbour", "Siege", false);
        hub.events.roundSession.StartSession(true);
        hub.events.OnGameEnded(true, true, match == 1);
    }
    const auto end = hub.LastSent("game_end");
    EXPECT_EQ(end.at("Rounds Finished").as_int64(), 2);
    EXPECT_TRUE(end.at("Won").as_bool());
    const auto round = hub.LastSent("round_start");
    // The round was started without a map; the value comes from the game session, so the game has
    // to be started first.
    EXPECT_EQ(round.at("Map").as_string(), "Harbour");
    EXPECT_EQ(std::get<std::int64_t>(PropertyOf(hub.sdk->UserProperties(), "games joined")), 2);
    EXPECT_EQ(std::get<std::int64_t>(PropertyOf(hub.sdk->UserProperties(), "games completed")), 2);
}

TEST(AnalyticsSessions, RoundWithoutAGameLeavesMissingValuesOut) {
    Hub hub;
    backendtest::LogLines log;
    // With no game session there is no map to look up. The property is then left out of the event,
    // not sent empty, and the failed lookup is logged.
    hub.events.roundSession.StartSession(true);
    const auto round = hub.LastSent("round_start");
    EXPECT_FALSE(round.contains("Map"));
    EXPECT_TRUE(log.Contains("The key used has no entry in dictionary, returning null"));
}

TEST(AnalyticsSessions, LoadingStagesAndTheAppSpan) {
    Hub hub;
    backendtest::LogLines log;
    hub.events.loadingSession.StartSession(true);
    // Each stage becomes a property of its own, named after the stage and given in minutes: 90 s
    // is 1.5 and 30 s is 0.5.
    hub.events.loadingSession.EndSession({{"Region", std::chrono::seconds(90)}, {"Backend", std::chrono::seconds(30)}});
    const auto finished = hub.LastSent("loading_finished");
    EXPECT_DOUBLE_EQ(finished.at("Region ElapsedMinutes").as_double(), 1.5);
    EXPECT_DOUBLE_EQ(finished.at("Backend ElapsedMinutes").as_double(), 0.5);
    EXPECT_TRUE(hub.Last("loading_started"));

    hub.events.appSession.StartSession(true);
    // The odd 900 ms tell cutting from rounding: the log line shows 125 whole seconds, not 126,
    // while the event keeps the fraction, 125.9 / 60 = 2.098.
    hub.now += std::chrono::milliseconds(125'900);
    hub.events.HasPausedApp();
    EXPECT_TRUE(log.Contains("Ending App Session: 125 seconds"));
    EXPECT_NEAR(hub.LastSent("app_session").at("Duration").as_double(), 2.098, 0.001);

    // An event with a bag restarts the app span, with a warning.
    PlayerEventProperties bag;
    bag.AddProperty("stage", "one");
    hub.events.TrackPlayerEvent("rookie_onboarding", bag);
    EXPECT_TRUE(log.Contains("App Session doesn't exist, starting a new one now"));
    EXPECT_TRUE(hub.events.appSession.IsSessionStarted());
}

TEST(AnalyticsHub, RetentionDaysAreReportedInsideTheirWindowOnly) {
    Hub hub;
    std::vector<std::string> deepLinks;
    hub.events.deepLinkEvent = [&](const std::string& name, const auto&) { deepLinks.push_back(name); };
    // A day is reported when the first number of hours lies in its window and the second is still
    // before it. 30 is within day one and 10 is before it, so it is reported; 25 is already
    // inside, so it is not. 169 has passed 168 while 144 has not, which gives day seven. 49 is
    // beyond day one, so the last call reports nothing.
    hub.events.CheckUserRetention(30, 10);
    hub.events.CheckUserRetention(30, 25);
    hub.events.CheckUserRetention(24 * 7 + 1, 24 * 6);
    hub.events.CheckUserRetention(24 * 2 + 1, 10);
    EXPECT_EQ(deepLinks, (std::vector<std::string>{"Day1 Retention", "Day7 Retention"}));
}

TEST(AnalyticsHub, AttributionIsSetOnceAndUsernamesGoEverywhere) {
    Hub hub;
    hub.events.SetDeepLinkDataInAnalytics({{"~channel", "mail"}, {"~campaign", "spring"}});
    // This second link must change nothing: the source stays "mail". A field that no link carried,
    // such as the feature, is left unset and not stored as an empty string.
    hub.events.SetDeepLinkDataInAnalytics({{"~channel", "chat"}});
    hub.events.SetUsernameInAnalytics("alice");
    const auto properties = hub.sdk->UserProperties();
    EXPECT_EQ(std::get<std::string>(PropertyOf(properties, "deeplink_Source")), "mail");
    EXPECT_EQ(std::get<std::string>(PropertyOf(properties, "deeplink_Campaign")), "spring");
    EXPECT_FALSE(properties.contains("deeplink_Feature"));
    EXPECT_EQ(std::get<std::string>(PropertyOf(properties, "username")), "alice");
    EXPECT_EQ(hub.LastSent("username_set").at("username").as_string(), "alice");
}

TEST(AnalyticsHub, TheCohortIsSetOnceFromTheRemoteConfiguration) {
    Hub hub;
    // The suffix is appended to the cohort, "spring" + "-ads", so it has to be in place before the
    // configuration arrives.
    hub.events.customAttribution = "-ads";
    // The fetch answers inside the call itself, so no server is needed.
    auto sdk = std::make_shared<RemoteConfigSdk>([](const std::function<void(online::Result<std::string>)>& done) {
        done(online::Result<std::string>::Success(R"({"cohort":"spring"})"));
    });
    hub.world->CreateObject("Config").AddComponent<RemoteConfigStore>(sdk);
    ASSERT_TRUE(backendtest::Pump(*hub.world, [] { return RemoteConfigStore::InstanceInitialized(); }));
    // One more frame after the store is up lets the hub pick up the cohort, whichever of the two
    // is stepped first.
    hub.world->RunFrame(0.02f);
    EXPECT_EQ(std::get<std::string>(PropertyOf(hub.sdk->UserProperties(), "cohort")), "spring-ads");
}
