/*
 * Plays a local match with one human hero and three bots, and compares what an
 * AnalyticsEventListener sends with what the bots do in the same frames. The listener's send hook
 * collects its reports as text, while a separate subscription counts the bots' named ability
 * states. Only a counter above zero gives meaning to the absence of bot reports.
 */
#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "client/foundation/player_events.h"
#include "client/services/analytics/analytics_event_listener.h"
#include "sim/state/events.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace client {
namespace {

TEST(AnalyticsEventListenerTest, AHumansFlickerIsReportedOnceAndNoBotAbilityIsReported) {
    LocalMatchOptions options;
    options.hero = "sivrel";
    options.bots = 3;
    match_test::LocalMatch match(options);
    match.world->CreateObject("Analytics").AddComponent<PlayerEvents>();
    std::vector<std::string> reported;
    auto& listener = match.world->CreateObject("Ability use").AddComponent<AnalyticsEventListener>();
    // Each report becomes one string, "name Ability Mind", so a single comparison checks the
    // event, the ability and who used it. Both properties must be present and hold strings.
    listener.send = [&reported](const std::string& name, const PlayerEventProperties& properties) {
        reported.push_back(name + " " + std::get<std::string>(*properties.TryGetValue("Ability")) + " " +
                           std::get<std::string>(*properties.TryGetValue("Mind")));
    };
    // What the bots enter, seen beside the listener: named active states that must not be reported.
    int namedBotStates = 0;
    auto bots = sim::EventAbilityEnteredState::OnRaised.Subscribe([&](const sim::EventAbilityEnteredState& event) {
        const auto* state = AssetDB::FindAsset<AbilityActiveStateAsset>(event.state()._id);
        const AssetBase* mind = AssetDB::FindAsset(event.Mind()._id);
        if (event.Verified() && state && !state->analyticsEventName.empty() && mind && mind->Name() != "PlayerMind")
            ++namedBotStates;
    });
    ASSERT_TRUE(match.UntilHeroStands());

    // Held, the flicker is aimed (a state without an analytics name); let go, it steps, then is done.
    match.Key(engine::Key::Q, true);
    match.Frames(3);
    match.Key(engine::Key::Q, false);
    // The long run gives the bots time to use abilities, and would also show a second report of
    // the same flicker.
    match.Frames(900);
    EXPECT_EQ(reported, std::vector<std::string>{"ability_used Flicker PlayerMind"});
    EXPECT_GT(namedBotStates, 0) << "the bots used named abilities in that time, and none was reported";
}

} // namespace
} // namespace client
