/*
 * Checks how configuration texts turn into a RemoteConfigData record, how the record turns back
 * into texts, and how RemoteConfigStore fetches and applies one. The parsing tests call
 * ParseFieldRegionedOrNot on a record directly and need no world. The store tests add the
 * component to a world and pump frames, because fetching and applying go on across frames. Their
 * answers come from FakeConfig, except in the test that starts a server process. MakeWorld saves
 * US as the region, so that is the member the store picks from a per-region value unless a test
 * changes it.
 */
#include "client/backend/backend_settings.h"
#include "client/backend/remote_config_dashboard_check.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/dictionary_conversions.h"
#include "platform/engine/platform/preferences.h"
#include "platform/online/backend_client.h"
#include "tests/backend/server_process.h"

#include <gtest/gtest.h>

using namespace client;
using backendtest::Pump;

namespace {

// Sorted by key, so comparisons do not depend on the order in which the dictionary is produced. A
// field that gives no text has no entry at all.
std::map<std::string, std::string> Texts(const RemoteConfigData& data) {
    std::map<std::string, std::string> texts;
    for (auto& [key, text] : DictionaryConversions::ToJsonTextDictionary(data)) texts[key] = std::move(text);
    return texts;
}

/// A configuration service whose answers the test writes.
struct FakeConfig {
    std::string text = "{}";
    int fetches = 0;
    bool holdAnswers = false;
    // The callback holds a bare pointer to this FakeConfig, so no fetch may start after it is
    // destroyed. The text is read when the fetch happens, which lets a test change it between two
    // refreshes.
    std::shared_ptr<RemoteConfigSdk> Sdk() {
        return std::make_shared<RemoteConfigSdk>([this](const std::function<void(online::Result<std::string>)>& done) {
            // Counted before the hold is looked at, so a fetch that is still unanswered counts
            // too.
            ++fetches;
            if (holdAnswers) {
                // There is room for one callback. A second held fetch replaces the first, which
                // then gets no answer.
                held = done;
                return;
            }
            done(online::Result<std::string>::Success(text));
        });
    }
    std::function<void(online::Result<std::string>)> held;
};

} // namespace

TEST(RemoteConfig, PerRegionTextsTakeTheSavedRegionsMember) {
    RemoteConfigData data;
    const std::string_view bots = "matchmakingFillBots";
    // The same text gives 4 for SEA here and 6 for US below, so the region passed in decides, not
    // the order of the members.
    ParseFieldRegionedOrNot(data, bots, R"({"US":"6","SEA":"4"})", GameRegion::Tag::SEA);
    EXPECT_EQ(data.matchmakingFillBots, 4);
    ParseFieldRegionedOrNot(data, bots, R"({"US":"6","SEA":"4"})", GameRegion::Tag::US);
    EXPECT_EQ(data.matchmakingFillBots, 6);
    // A region map that lacks the wanted region is refused; it does not fall back to another
    // region's value.
    EXPECT_THROW(ParseFieldRegionedOrNot(data, bots, R"({"US":"6"})", GameRegion::Tag::SEA), std::invalid_argument);
    // This is no JSON object, so the whole text is taken as the value and then fails as a number.
    EXPECT_THROW(ParseFieldRegionedOrNot(data, bots, "six", GameRegion::Tag::US), std::invalid_argument);
    // A member that is no region tag makes the whole text the value.
    ParseFieldRegionedOrNot(data, "cohort", R"({"EU":"a"})", GameRegion::Tag::US);
    EXPECT_EQ(data.cohort, R"({"EU":"a"})");
    ParseFieldRegionedOrNot(data, "realtimeRegion", "asia", GameRegion::Tag::US);
    EXPECT_EQ(data.realtimeRegion, RealtimeRegion::asia);
    EXPECT_THROW(ParseFieldRegionedOrNot(data, "realtimeRegion", "mars", GameRegion::Tag::US), std::invalid_argument);
}

TEST(RemoteConfig, TheEmptyOverrideTableIsAValueNotARegionMap) {
    // Read as a region map, an empty object would lack every region and be refused, as a map
    // without the wanted region is. It has to count as a plain value so that an empty table can be
    // sent.
    EXPECT_EQ(TryParseRegionedField("{}"), std::nullopt);
    RemoteConfigData data;
    // The old entry shows that parsing replaces the table and does not merge into it.
    data.assetOverrides.data["stale"] = "1";
    const std::string_view overrides = "assetOverrides";
    const auto emptyTable = Texts(RemoteConfigData()).at("assetOverrides");
    ParseFieldRegionedOrNot(data, overrides, emptyTable, GameRegion::Tag::SEA);
    EXPECT_TRUE(data.assetOverrides.data.empty());
    // With a key given twice the last one wins, and the bare number 4 is kept as the text "4".
    ParseFieldRegionedOrNot(data, overrides, R"({"hero.speed":"3","hero.speed":4})", GameRegion::Tag::SEA);
    EXPECT_EQ(data.assetOverrides.data.at("hero.speed"), "4");
}

TEST(RemoteConfig, TheDefaultsHandedToTheServiceKeepTheirTexts) {
    const std::map<std::string, std::string> defaults{
        {"perPartyMemberXPBonus", "0"},
        {"perPartyMemberMedalBonus", "0"},
        {"onboardingBonusXPTarget", "150"},
        {"onboardingBonusMedalsTarget", "50"},
        {"anyoneCanPlay", "false"},
        {"fillRoomsWithBotsUntilThisManyPlayers", "0"},
        {"enableSingleplayer", "false"},
        {"assetOverrides", "{}"},
        {"realtimeRegion", "eu"},
        {"enableTutorial", "false"},
        {"matchmakingIsDistinct", "false"},
        {"matchmakingMaxTime", "14"},
        {"matchmakingMinTime", "8"},
        {"matchmakingEstimateMinTime", "9"},
        {"matchmakingEstimateMaxTime", "13"},
        {"matchmakingMaxPlayers", "0"},
        {"matchmakingMaps", "[]"},
        {"matchmakingModeNames", "[]"},
        {"matchmakingFillBots", "0"},
        {"customGamesEnabled", "false"},
        {"canChangeGameMode", "false"},
        {"organicAttribution", R"({"channel":null,"feature":null,"campaign":null})"},
        {"offlinePushNotifications", "[]"},
    };
    // Whole maps are compared, so a new field that has a text by default fails here until it is
    // listed above.
    EXPECT_EQ(Texts(RemoteConfigData()), defaults);
    // The default record gives no text for xpBonusWindow, yet it is the first key: Keys lists
    // fields whether or not they hold a value.
    EXPECT_EQ(DictionaryConversions::Keys<RemoteConfigData>().front(), "xpBonusWindow");
    EXPECT_EQ(DictionaryConversions::Keys<RemoteConfigData>().back(), "offlinePushNotifications");

    RemoteConfigData set;
    // 0.1f has no exact binary form; widened to double it would print as 0.10000000149. The
    // expected text is the short "0.1".
    set.perPartyMemberXPBonus = 0.1f;
    set.realtimeRegion = RealtimeRegion::asia;
    // Given as b, a and expected as a, b: the table is written in key order, while the list of
    // maps below keeps the order it was given.
    set.assetOverrides.data = {{"b", "x"}, {"a", "1"}};
    set.matchmakingMaps = {"quarry", "harbour"};
    set.organicAttribution.channel = "c";
    // The span is written as whole seconds, 93600 being 26 hours, and the quotes inside the body
    // must come out escaped.
    set.offlinePushNotifications.push_back({true, "T", "B \"q\"", std::chrono::seconds(93600)});
    set.xpBonusWindow = "";
    const auto texts = Texts(set);
    // Only the fields set above are compared. A key with no text makes at() throw, which fails the
    // test as well.
    for (const auto& [key, text] : std::map<std::string, std::string>{
             {"xpBonusWindow", ""},
             {"perPartyMemberXPBonus", "0.1"},
             {"assetOverrides", R"({"a":"1","b":"x"})"},
             {"realtimeRegion", "asia"},
             {"matchmakingMaps", R"(["quarry","harbour"])"},
             {"organicAttribution", R"({"channel":"c","feature":null,"campaign":null})"},
             {"offlinePushNotifications",
              R"([{"enabled":true,"title":"T","body":"B \"q\"","timeSpanAheadToDeliver":93600}])"}})
        EXPECT_EQ(texts.at(key), text) << key;
}

TEST(RemoteConfig, TheServersTextsReadBackToTheSameRecordAndTexts) {
    // The texts that the server hands out, in the spacing and quoting its operators write.
    const std::map<std::string, std::string> served{
        {"anyoneCanPlay", "true"},
        {"enableTutorial", "True"},
        {"matchmakingKit", "AllHeroes"},
        {"matchmakingMaps", R"(["quarry", "harbour", "orchard"])"},
        {"matchmakingFillBots", "6"},
        {"matchmakingMinTime", "4"},
        {"matchmakingMaxTime", "8.5"},
        {"realtimeRegion", "2"},
        {"supportBody", "Hello,<br><br>Player: <display_name>"},
        {"assetOverrides", R"({"mode/team-deathmatch.Settings.playToScore": "5", "hero.speed": 7})"},
        {"organicAttribution", R"({"channel":"organic","campaign":null})"},
        {"offlinePushNotifications",
         R"([{"enabled":true,"title":"Back?","body":"B","timeSpanAheadToDeliver":"1.02:00:00"},{"title":"Later"}])"},
    };
    RemoteConfigData data;
    // The texts go one by one into the same record, so keys the server does not send keep their
    // defaults.
    for (const auto& [key, text] : served) ParseFieldRegionedOrNot(data, key, text, GameRegion::Tag::US);
    EXPECT_TRUE(data.anyoneCanPlay);
    EXPECT_TRUE(data.enableTutorial);
    EXPECT_EQ(data.matchmakingKit, "AllHeroes");
    EXPECT_EQ(data.matchmakingMaps, (std::vector<std::string>{"quarry", "harbour", "orchard"}));
    EXPECT_EQ(data.matchmakingFillBots, 6);
    // 8.5 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(data.matchmakingMaxTime, 8.5f);
    EXPECT_EQ(data.realtimeRegion, RealtimeRegion::asia) << "a region by number";
    // The bare 7 becomes the text "7", and the dots and slash in a key are kept as they are.
    EXPECT_EQ(data.assetOverrides.data, (std::map<std::string, std::string>{
                                            {"hero.speed", "7"}, {"mode/team-deathmatch.Settings.playToScore", "5"}}));
    // The null campaign and the feature that was not sent are both left out, and the remaining key
    // gains a "~" prefix.
    EXPECT_EQ(data.organicAttribution.GetAttribution(), (std::map<std::string, std::string>{{"~channel", "organic"}}));
    ASSERT_EQ(data.offlinePushNotifications.size(), 2u);
    // "1.02:00:00" reads as days.hours:minutes:seconds, so 1 day and 2 hours make 24 + 2 = 26
    // hours.
    EXPECT_EQ(data.offlinePushNotifications[0].timeSpanAheadToDeliver, std::chrono::hours(26));
    // Members missing from a notification get plain defaults: not enabled, an empty body and a
    // span of 0, as the written text below shows.
    EXPECT_FALSE(data.offlinePushNotifications[1].enabled);

    // Written and read again, every key gives the same text.
    const auto texts = Texts(data);
    RemoteConfigData again;
    // SEA is used here and US above. None of these texts is a region map, so the region must make
    // no difference.
    for (const auto& [key, text] : texts) ParseFieldRegionedOrNot(again, key, text, GameRegion::Tag::SEA);
    EXPECT_EQ(Texts(again), texts);
    // The region came in as the number 2 but is written by name, so the first writing settles the
    // form and later ones repeat it.
    EXPECT_EQ(texts.at("realtimeRegion"), "asia");
    EXPECT_EQ(texts.at("matchmakingMaxTime"), "8.5");
    // The span came in as "1.02:00:00" and goes out as 26 * 3600 = 93600, so the reader has to
    // accept both forms for the round trip to hold.
    EXPECT_EQ(texts.at("offlinePushNotifications"),
              R"([{"enabled":true,"title":"Back?","body":"B","timeSpanAheadToDeliver":93600},)"
              R"({"enabled":false,"title":"Later","body":"","timeSpanAheadToDeliver":0}])");

    // The rows fail for different reasons: an unknown region number or name, 4000000000 being
    // above the 32-bit limit of 2147483647, the wrong JSON shape, a malformed span, a number where
    // text is due, and an unknown key.
    for (const auto& [key, text] : std::vector<std::pair<std::string, std::string>>{
             {"realtimeRegion", "13"},
             {"realtimeRegion", "mars"},
             {"matchmakingFillBots", "4000000000"},
             {"matchmakingMaps", "quarry"},
             {"assetOverrides", "[1]"},
             {"offlinePushNotifications", R"([{"timeSpanAheadToDeliver":"1:2"}])"},
             {"organicAttribution", R"({"channel":3})"},
             {"noSuchKey", "1"}})
        EXPECT_THROW(ParseFieldRegionedOrNot(again, key, text, GameRegion::Tag::US), std::invalid_argument) << key;
    // Compared once after the loop, so a partial write by any of the refused texts would show up
    // here.
    EXPECT_EQ(Texts(again), texts) << "a text that is refused changes nothing";
}

TEST(RemoteConfig, AppliedRecordComesFromDefaultsAndFetchedValues) {
    auto world = backendtest::MakeWorld();
    FakeConfig service;
    // The values come in two shapes: a per-region value as a nested object, and lists as JSON
    // packed into a string with its quotes escaped. The store has to unpack both.
    service.text = R"({"matchmakingFillBots":{"US":"6","SEA":"4"},"cohort":"spring","mystery":"1",
                       "matchmakingMaps":"[\"Harbour\",\"Reef\"]","offlinePushNotifications":
                       "[{\"enabled\":true,\"title\":\"T\",\"body\":\"B\",\"timeSpanAheadToDeliver\":\"1.02:00:00\"}]"})";
    auto& store = world->CreateObject("Config").AddComponent<RemoteConfigStore>(service.Sdk());
    // Has to exist before frames are pumped, since the line about the unknown key is written while
    // the answer is being applied.
    backendtest::LogLines log;
    ASSERT_TRUE(Pump(*world, [] { return RemoteConfigStore::InstanceInitialized(); }));
    const auto data = store.GetData();
    // US is the region MakeWorld saved, so its 6 is taken and not the 4 for SEA.
    EXPECT_EQ(data->matchmakingFillBots, 6);
    EXPECT_EQ(data->cohort, "spring");
    EXPECT_EQ(data->matchmakingMaps, (std::vector<std::string>{"Harbour", "Reef"}));
    ASSERT_EQ(data->offlinePushNotifications.size(), 1u);
    EXPECT_EQ(data->offlinePushNotifications[0].timeSpanAheadToDeliver, std::chrono::hours(26));
    // From here on the values were not in the answer and come from the defaults.
    EXPECT_EQ(data->matchmakingMinTime, 8);
    EXPECT_EQ(data->matchmakingEstimateMaxTime, 13);
    EXPECT_EQ(data->onboardingBonusXPTarget, 150);
    EXPECT_EQ(data->realtimeRegion, RealtimeRegion::eu);
    EXPECT_EQ(data->feedbackLink, std::nullopt);
    // The store logs an unknown key once and still applies the rest, although parsing such a key
    // directly throws.
    EXPECT_EQ(log.Count("mystery"), 1u);
    EXPECT_FALSE(store.LastError());

    // A per-region value without the saved region drops the whole new record.
    service.text = R"({"matchmakingFillBots":{"SEA":"4"}})";
    const engine::Task<> refresh = store.Refresh(false);
    ASSERT_TRUE(Pump(*world, [&] { return refresh.Done() && log.Contains("has no US"); }));
    // A few more frames give a wrongly accepted record time to be applied before the check.
    for (int i = 0; i < 3; ++i) world->RunFrame(0.02f);
    EXPECT_EQ(store.GetData(), data);
}

TEST(RemoteConfig, RefreshRunsOnceAtATimeUnlessForced) {
    auto world = backendtest::MakeWorld();
    FakeConfig service;
    // With the answer held back, the store's own first fetch stays open for the whole test.
    service.holdAnswers = true;
    auto& store = world->CreateObject("Config").AddComponent<RemoteConfigStore>(service.Sdk());
    ASSERT_TRUE(Pump(*world, [&] { return service.fetches == 1; }));
    const engine::Task<> second = store.Refresh(false);
    // While a fetch is open, an unforced refresh ends at once and does not ask the service again.
    EXPECT_TRUE(second.Done());
    EXPECT_EQ(service.fetches, 1);
    const engine::Task<> forced = store.Refresh(true);
    ASSERT_TRUE(Pump(*world, [&] { return service.fetches == 2; }));
    // By now the held callback belongs to the forced refresh, so the failure reaches that task and
    // not the first one.
    service.held(online::Result<std::string>::Failure("refused"));
    ASSERT_TRUE(Pump(*world, [&] { return forced.Done(); }));
    EXPECT_TRUE(forced.Failed());
    EXPECT_NE(store.LastError().value_or("").find("refused"), std::string::npos);
    // Failing before a first record was applied leaves the store uninitialized; it does not come
    // up on defaults alone.
    EXPECT_FALSE(RemoteConfigStore::InstanceInitialized());
}

TEST(RemoteConfig, NothingIsFetchedBeforeARegionIsSaved) {
    auto world = backendtest::MakeWorld();
    // MakeWorld has saved US, so it must be removed before the store is added, or the store could
    // fetch for US.
    GameRegion::DeleteFromPreferences();
    FakeConfig service;
    world->CreateObject("Config").AddComponent<RemoteConfigStore>(service.Sdk());
    for (int i = 0; i < 20; ++i) world->RunFrame(0.02f);
    EXPECT_EQ(service.fetches, 0);
    GameRegion::SaveToPreferences(GameRegion::Tag::SEA);
    ASSERT_TRUE(Pump(*world, [] { return RemoteConfigStore::InstanceInitialized(); }));
    // The store notices the saved region by itself, without a call to Refresh, and needs one
    // fetch.
    EXPECT_EQ(service.fetches, 1);
}

TEST(RemoteConfig, TheLocalServersConfigurationApplies) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    // The settings are loaded from the server's own data directory, and the address carries the
    // port that the server reported when it started.
    const auto settings = BackendSettings::Load(dir.Path(), "127.0.0.1:" + std::to_string(server.Port()));
    world->CreateObject("Config").AddComponent<RemoteConfigStore>(settings.ConfigService());
    ASSERT_TRUE(Pump(*world, [] { return RemoteConfigStore::InstanceInitialized(); }));
    EXPECT_GT(RemoteConfigStore::Instance()->GetData()->matchmakingMaxTime, 0);
}

TEST(GameRegion, SavedRegionIsReadByName) {
    auto world = backendtest::MakeWorld();
    GameRegion::SaveToPreferences(GameRegion::Tag::SEA);
    EXPECT_EQ(GameRegion::LoadFromPreferences(), GameRegion::Tag::SEA);
    EXPECT_EQ(world->Prefs().GetString("region"), "SEA");
    // EU is no region tag. A stored name that is not known reads the same as no saved region and
    // does not throw.
    world->Prefs().SetString("region", "EU");
    EXPECT_EQ(GameRegion::LoadFromPreferences(), std::nullopt);
    GameRegion::DeleteFromPreferences();
    EXPECT_EQ(GameRegion::LoadFromPreferences(), std::nullopt);
}

TEST(GameRegion, NearestRegionPingsTheLocalServer) {
    backendtest::TempDir dir;
    backendtest::ServerProcess server(dir.Path());
    auto world = backendtest::MakeWorld();
    // The endpoints outlive this test, so they are cleared again at its end. Here each tag leads
    // to the same server, so any of them may win, and only the ping and the log line are checked.
    for (auto tag : GameRegion::Tags) GameRegion::EndpointOf(tag) = {"127.0.0.1", server.Port()};
    backendtest::LogLines log;
    const auto nearest = backendtest::Await(*world, GameRegion::PollNearest());
    EXPECT_GT(nearest.ping, 0);
    EXPECT_TRUE(log.Contains("Region Selected FASTEST -> "));
    for (auto tag : GameRegion::Tags) GameRegion::EndpointOf(tag) = {};
}

TEST(RemoteConfig, TheServiceTestPassesOnceTheStoreOnItsObjectHasApplied) {
    auto world = backendtest::MakeWorld();
    FakeConfig service;
    service.holdAnswers = true;
    engine::Object& object = world->CreateObject("Config");
    // The check finds its store on the object it belongs to, so both components go on the same
    // one.
    object.AddComponent<RemoteConfigStore>(service.Sdk());
    auto& check = object.AddComponent<RemoteConfigServiceTest>();
    EXPECT_EQ(check.GetTestName(), "Config");
    // Started before there is any answer, so the task must wait for the store and not report at
    // once.
    const auto result = check.ServiceTestAsync();
    ASSERT_TRUE(Pump(*world, [&] { return service.fetches == 1; }));
    for (int i = 0; i < 5; ++i) world->RunFrame(0.02f);
    EXPECT_FALSE(result.Done()) << "no record yet";
    // An empty object is a full answer: the record is then made of defaults alone, and that is
    // enough for success.
    service.held(online::Result<std::string>::Success("{}"));
    ASSERT_TRUE(Pump(*world, [&] { return result.Done(); }));
    EXPECT_EQ(result.Result(), ServiceTest::TestResult::Success);
}
