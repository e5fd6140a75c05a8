/*
 * Checks how the client backend's plain data turns into text or numbers and back: ISO times,
 * stored player records, level and rank arithmetic, server replies, onboarding flags, inventories
 * and server addresses. The tests use no fixture and share no state, so they can run in any order,
 * and none of them starts a server. Most pair a table of accepted inputs with a table of refused
 * ones. Refusal takes two forms that callers must tell apart: an empty result from the time and
 * error-record parsers, and std::invalid_argument from the others. Several tests also send a value
 * through its writer and reader to show that nothing is lost.
 */
#include "client/backend/backend_settings.h"
#include "client/backend/backend_types.h"
#include "client/backend/chat.h"
#include "client/backend/inventory.h"
#include "client/backend/iso_time.h"
#include "client/backend/json_text.h"
#include "client/backend/onboarding_state.h"
#include "client/backend/player_records.h"
#include "client/backend/progression.h"
#include "client/foundation/dictionary_conversions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

using namespace client;

TEST(IsoTime, ReadsZonesAndFractionsAndWritesWhatItReads) {
    using namespace std::chrono;
    const auto base = sys_days{year{2024} / 3 / 5} + hours{9} + minutes{7} + seconds{2};
    // All five texts name the same second, since the offset is subtracted to reach UTC:
    // 10:37:02+01:30 is 09:07:02Z. Fractions of any length up to microseconds are kept and further
    // digits are cut, not rounded, so .1234567 gives 123456 microseconds.
    const std::pair<const char*, system_clock::time_point> cases[] = {
        {"2024-03-05T09:07:02Z", base},
        {"2024-03-05T09:07:02.5Z", base + milliseconds{500}},
        {"2024-03-05T09:07:02.1234567Z", base + microseconds{123456}},
        {"2024-03-05T10:37:02+01:30", base},
        {"2024-03-05T07:07:02.25-02:00", base + milliseconds{250}},
    };
    for (const auto& [text, time] : cases) EXPECT_EQ(ParseIsoTime(text), time) << text;
    for (const char* bad : {"", "yesterday", "2024-03-05"}) EXPECT_FALSE(ParseIsoTime(bad)) << bad;
    // The offset shifts the printed clock time and is written after it, and the fraction drops its
    // trailing zeros: half a second is .5, and a whole second has no fraction.
    EXPECT_EQ(FormatIsoTime(base + milliseconds{500}, minutes{90}), "2024-03-05T10:37:02.5+01:30");
    EXPECT_EQ(FormatIsoTime(base, minutes{-120}), "2024-03-05T07:07:02-02:00");
    // 42 microseconds needs its leading zeros in the text (.000042). Losing them would read back
    // as 420 milliseconds.
    EXPECT_EQ(ParseIsoTime(FormatIsoTime(base + microseconds{42}, minutes{-330})), base + microseconds{42});
}

TEST(PlayerRecords, StoredValuesReadInEverySpacingAndKind) {
    EXPECT_EQ(Jsonify("-1"), "{ \"value\": \"-1\" }");
    EXPECT_EQ(Jsonify("say \"hi\""), "{ \"value\": \"say \\\"hi\\\"\" }");
    // The value may be stored as a string or as a bare number, with or without spaces; the same
    // text comes back.
    for (const char* stored : {"{ \"value\": \"17\" }", "{\"value\": \"17\"}", "{\"value\": 17}", "{\"value\":\"17\"}"})
        EXPECT_EQ(Unjsonify(stored), "17") << stored;
    EXPECT_EQ(Unjsonify("{\"value\": true}"), "true");
    EXPECT_THROW(Unjsonify("{}"), std::invalid_argument);
    // Scalars can be given back as text, but an array can't, so it is refused, as is an object
    // with no value.
    EXPECT_THROW(Unjsonify("{\"value\": [1]}"), std::invalid_argument);
}

TEST(PlayerRecords, FieldsReadTheirTextsAndRefuseOthers) {
    ReadOnlyPlayerData record;
    // Booleans ignore case, and integers may carry either sign. The reward time is far beyond 32
    // bits, so its field has to be wider than the others.
    const std::pair<const char*, const char*> good[] = {{"canBeAdmin", "True"},
                                                        {"hasReferredAnotherPlayer", "tRuE"},
                                                        {"experience", "-25"},
                                                        {"rankedPoints", "+7"},
                                                        {"nextRewardTime", "1700000000000"}};
    for (const auto& [key, text] : good) SetRecordField(record, key, text);
    EXPECT_TRUE(record.canBeAdmin);
    EXPECT_TRUE(record.hasReferredAnotherPlayer);
    EXPECT_EQ(record.experience, -25);
    EXPECT_EQ(record.rankedPoints, 7);
    EXPECT_EQ(record.nextRewardTime, 1700000000000);
    const std::pair<const char*, const char*> bad[] = {
        {"medals", "12abc"}, {"medals", "99999999999"}, {"medals", ""}, {"canBeAdmin", "yes"}, {"noSuchField", "1"}};
    for (const auto& [key, text] : bad) EXPECT_THROW(SetRecordField(record, key, text), std::invalid_argument) << key;
    // A refused text must leave the record as it was: "12abc" doesn't leave 12 behind, and "yes"
    // doesn't clear the flag set above.
    EXPECT_EQ(record.medals, 0);
    EXPECT_TRUE(record.canBeAdmin);
}

TEST(PlayerRecords, KeysAndTextsFollowTheFieldList) {
    using Entries = std::vector<std::pair<std::string, std::string>>;
    PlayerData player;
    // The comparison is between vectors, so the order of the fields counts as well as their texts.
    // An age of -1 is what a new record holds.
    EXPECT_EQ(DictionaryConversions::ToStringDictionary(player), (Entries{{"viewAsAdmin", "False"},
                                                                          {"selectedHeroId", ""},
                                                                          {"pushNotificationToken", ""},
                                                                          {"referrerId", ""},
                                                                          {"userAgeInHours", "-1"}}));
    // Hours keep every digit through a save and a load.
    player.userAgeInHours = 1234.5678;
    // Relies on userAgeInHours being the last field of the list. Printing with a stream's default
    // six digits would give 1234.57 and fail here.
    const std::string hours = DictionaryConversions::ToStringDictionary(player).back().second;
    EXPECT_EQ(hours, "1234.5678");
    PlayerData loaded;
    SetRecordField(loaded, "userAgeInHours", Unjsonify(Jsonify(hours)));
    EXPECT_EQ(loaded.userAgeInHours, 1234.5678);
    EXPECT_EQ(DictionaryConversions::Keys<PublicUserData>(), (std::vector<std::string>{"experience", "partyStatus"}));
    // Adding or removing a field of this record means changing this count.
    EXPECT_EQ(DictionaryConversions::Keys<ReadOnlyPlayerData>().size(), 9u);
    EXPECT_EQ(DictionaryConversions::Keys<ReadOnlyPlayerData>().front(), "canBeAdmin");
}

TEST(Progression, LevelCurveMatchesItsBrackets) {
    // The pairs sit on both sides of each threshold, where an off-by-one would show: 99 is still
    // level 2 and 100 is level 3. Negative experience counts as level 1.
    const std::pair<int, int> levels[] = {{0, 1},   {24, 1},  {25, 2},  {99, 2},  {100, 3},
                                          {399, 3}, {400, 4}, {899, 4}, {900, 5}, {-40, 1}};
    for (auto [exp, level] : levels) EXPECT_EQ(LevelCurve::ExperienceToLevel(exp), level) << exp;
    // From level 3 up the values fit 100 * (level - 2)^2, so level 10 needs 100 * 64 = 6400.
    // Levels 1 and 2 have their own values, 0 and 25. Level 0 isn't clamped to level 1 and gives
    // 400.
    const std::pair<int, int> experience[] = {{1, 0}, {2, 25}, {3, 100}, {4, 400}, {10, 6400}, {0, 400}};
    for (auto [level, exp] : experience) EXPECT_EQ(LevelCurve::LevelToExperience(level), exp) << level;
    // The argument is experience, not a level: 30 lies in level 2, which runs from 25 to 100, so
    // the bracket is 75 wide and 5 points of it are earned.
    EXPECT_EQ(LevelCurve::LevelBracketExperience(30), 75);
    EXPECT_EQ(LevelCurve::ExperienceTowardsNextLevel(30), 5);
    EXPECT_EQ(LevelCurve::ExpBetweenLevels(4, 2), 375);
    // Far levels saturate instead of wrapping round.
    EXPECT_EQ(LevelCurve::LevelToExperience(std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    // The top of the highest bracket lies past the 32-bit range. Wrapped round, it would turn
    // negative and so would the width.
    EXPECT_GT(LevelCurve::LevelBracketExperience(std::numeric_limits<std::int32_t>::max()), 0);
}

TEST(Progression, RankedPointsClimbTiersAndKeepCountingPastTheTop) {
    RanksAndTiers ranks;
    ranks.tiers = {{"A", 3, 100, "", {"a0", "a1", "a2"}}, {"B", 3, 100, "", {}}, {"C", 5, 200, "", {"c0", "c1"}}};
    // Tier and rank count from zero, while the text shows the rank from one: rank 2 of the first
    // tier reads "A 3".
    struct Case {
        int points;
        int tier;
        int rank;
        int towards;
        bool max;
        const char* text;
    };
    // A and B take 3 * 100 points each, so C starts at 600. For 2000 points, 1400 are left in C,
    // and 1400 / 200 gives rank 7, past its five listed ranks. The points towards the next rank
    // are then counted from the end of those five: 1400 - 1000 = 400. Negative points stay in the
    // first rank and keep their sign.
    const Case cases[] = {{250, 0, 2, 50, false, "A 3"},
                          {650, 2, 0, 50, true, "C 1"},
                          {2000, 2, 7, 400, true, "C 8"},
                          {-30, 0, 0, -30, false, "A 1"}};
    for (const auto& c : cases) {
        const auto ranking = ranks.FromRankedPoints(c.points);
        EXPECT_EQ(ranking.tierNumber, c.tier) << c.points;
        EXPECT_EQ(ranking.rank, c.rank) << c.points;
        EXPECT_EQ(ranking.pointsTowardsNextRank, c.towards) << c.points;
        EXPECT_EQ(ranking.isMaxTier, c.max) << c.points;
        EXPECT_EQ(ranking.ToString(), c.text);
        EXPECT_EQ(ranking.rawRankedPoints, c.points);
    }
    // With no tiers at all there is no top tier to be in, and the call must still return.
    EXPECT_FALSE(RanksAndTiers().FromRankedPoints(50).isMaxTier);
    // Ranks past the templates take the last one; there is none to take from an empty list.
    EXPECT_EQ(ranks.tiers[2].GetViewForRank(7), "c1");
    EXPECT_EQ(ranks.tiers[2].GetViewForRank(3), "c1");
    EXPECT_EQ(ranks.tiers[0].GetViewForRank(-1), "a0");
    EXPECT_EQ(ranks.tiers[1].GetViewForRank(0), std::nullopt);
    EXPECT_EQ(ranks.FromRankedPoints(std::numeric_limits<std::int32_t>::max()).tierNumber, 2);
}

TEST(ReplyForms, ErrorRecordsAndListsAreTold) {
    // Turns a reply that is no error record into -1, which keeps it apart from the 0 that an empty
    // object gives.
    const auto errorOf = [](std::string_view reply) { return ErrorCode::Parse(reply).value_or(ErrorCode{-1}).error; };
    EXPECT_EQ(errorOf("{\"error\":2}"), 2);
    EXPECT_EQ(errorOf("{}"), 0);
    // An error record holds nothing but an integer error. One extra key makes it some other reply,
    // as the last entry shows.
    for (const char* other : {"{\"i1\":1}", "[]", "true", "", "{\"error\":\"x\"}", "{\"error\":1,\"x\":2}"})
        EXPECT_FALSE(ErrorCode::Parse(other)) << other;

    EXPECT_EQ(DeserializeSqlList(std::nullopt), std::nullopt);
    EXPECT_EQ(DeserializeSqlList(std::string()), std::nullopt);
    // An empty object stands for an empty list, which differs from the nullopt of an absent reply.
    EXPECT_EQ(DeserializeSqlList(std::string("{}")), std::vector<std::string>{});
    // Each row gives its value whatever its key is called. A row with no value is refused below.
    EXPECT_EQ(DeserializeSqlList(std::string(R"([{"reward_id":"a"},{"x":"b"}])")),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_THROW(DeserializeSqlList(std::string("{\"a\":1}")), std::invalid_argument);
    EXPECT_THROW(DeserializeSqlList(std::string("[{}]")), std::invalid_argument);

    EXPECT_EQ(HandBuiltPayload().Text("guid", "g").Number("count", 3).Build(), R"({ "guid": "g", "count": 3 })");
}

TEST(ReplyForms, ANumberThatDoesNotFitIsRefusedWhereItIsReadNeverWrapped) {
    // Held in 64 bits so that max + 1 and min - 1 below are real values and don't overflow.
    constexpr std::int64_t min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    for (const std::int64_t fits : {min, std::int64_t{-1}, std::int64_t{0}, max}) EXPECT_EQ(Narrow(fits), fits);
    // Cut to 32 bits, the last two would pass for 0 and 5, which look like good values; hence the
    // throw.
    for (const std::int64_t wraps : {max + 1, min - 1, std::int64_t{1} << 32, std::int64_t{1} << 32 | 5})
        EXPECT_THROW(static_cast<void>(Narrow(wraps)), std::invalid_argument) << wraps;
    // Phrase 0 and a count of 1 once the high bits are cut off.
    EXPECT_THROW(Chat::DictionaryMessage::Deserialize(R"({"messageIdx": 4294967296})"), std::invalid_argument);
    EXPECT_THROW(Inventory::Parse(R"({"hero/a": {"count": 4294967297}})"), std::invalid_argument);
    EXPECT_EQ(Inventory::Parse(R"({"hero/a": {"count": 2147483647}})").Count("hero/a"), max);
}

TEST(Onboarding, FlagsReadByNameAndCountTowardsCompletion) {
    // Unknown keys are skipped whatever their kind, and flags not named stay false. A known flag
    // must be a real boolean, so 1 is refused below.
    const auto state = OnboardingState::Parse(R"({"controlsLearned": true, "unknown": 3})");
    EXPECT_TRUE(state.controlsLearned);
    EXPECT_FALSE(state.practiceGameComplete);
    EXPECT_THROW(OnboardingState::Parse("[]"), std::invalid_argument);
    EXPECT_THROW(OnboardingState::Parse(R"({"controlsLearned": 1})"), std::invalid_argument);
    // Sets all the flags that completion needs but one, so that the last, set through the pointer
    // from Flag, tips the result. Names are matched with case, and an unknown one gives a null
    // pointer.
    OnboardingState almost;
    almost.controlsLearned = almost.practiceGameComplete = almost.rookieSelectionComplete = true;
    almost.setUsernameComplete = almost.lootboxTutorialComplete = almost.hasTrackedCompletion = true;
    EXPECT_FALSE(almost.IsTutorialComplete());
    *almost.Flag("hasPlayedMultiplayerGame") = true;
    EXPECT_TRUE(almost.IsTutorialComplete());
    EXPECT_EQ(almost.Flag("HasPlayedMultiplayerGame"), nullptr);
    EXPECT_EQ(OnboardingState::Parse(almost.ToString()).ToString(), almost.ToString());
}

TEST(Inventory, GrantsAddUpAndTellWhichHeroesTheyUnlock) {
    Inventory inventory = Inventory::Parse(R"({"token":{"count":1},"coins":{"count":3}})");
    const Item token{"token", "Hero token", "", ""};
    const Item coins{"coins", "Coins", "Gold", ""};
    EXPECT_EQ(coins.PrettyName(), "Gold");
    EXPECT_EQ(inventory.Count(token), 1);
    inventory.Add(coins, -1);
    EXPECT_EQ(inventory.Count("coins"), 2);
    EXPECT_EQ(inventory.Count("none"), 0);
    // Two tokens unlock Rogue and three unlock Mage. Free is already covered by the two coins
    // left, so it must not be reported as newly unlocked.
    const std::vector<HeroUnlock> heroes{{"Rogue", "token", 2}, {"Mage", "token", 3}, {"Free", "coins", 1}};
    // Grants are applied one by one, with one change for each: the first takes the tokens from 1
    // to 2, the second from 2 to 3. Merged into a single grant of two, both heroes would land in
    // one change.
    auto changes = AddAndComputeChanges(inventory, heroes, {{token, 1}, {token, 1}});
    ASSERT_EQ(changes.size(), 2u);
    ASSERT_EQ(changes[0].unlockedHeroes.size(), 1u);
    EXPECT_EQ(changes[0].unlockedHeroes[0].name, "Rogue");
    ASSERT_EQ(changes[1].unlockedHeroes.size(), 1u);
    EXPECT_EQ(changes[1].unlockedHeroes[0].name, "Mage");
    // The grants were written into the inventory passed in, and the total survives being saved and
    // read.
    EXPECT_EQ(Inventory::Parse(inventory.ToString()).Count("token"), 3);
    EXPECT_THROW(Inventory::Parse(R"({"a":{"count":"x"}})"), std::invalid_argument);
    EXPECT_THROW(ItemCatalogue().ItemByGuid("token"), std::invalid_argument);
}

TEST(BackendSettings, AddressesAndTheServerOption) {
    auto address = BackendSettings::ParseAddress("example.org:9000");
    EXPECT_EQ(address.host, "example.org");
    EXPECT_EQ(address.port, 9000);
    EXPECT_EQ(BackendSettings::ParseAddress("example.org").port, 7350);
    // The brackets keep the colons of an IPv6 host apart from the one before the port, and are
    // dropped from the host.
    EXPECT_EQ(BackendSettings::ParseAddress("[::1]:80").host, "::1");
    // A colon promises a port, which must be all digits, above 0 and within 16 bits; the host
    // can't be missing.
    for (const char* bad : {"host:", "host:0", "host:70000", ":80", "host:8x"})
        EXPECT_THROW(BackendSettings::ParseAddress(bad), std::invalid_argument) << bad;
    // The profile path doesn't exist, so the address comes from the option, which reaches the
    // regional entries too. Without the option the local machine is used.
    const auto settings = BackendSettings::Load("/nonexistent-profile", std::string("10.0.0.2:7400"));
    EXPECT_EQ(settings.config.host, "10.0.0.2");
    EXPECT_EQ(settings.regionSEA.port, 7400);
    EXPECT_EQ(BackendSettings::Load("/nonexistent-profile").backend.host, "127.0.0.1");
}
