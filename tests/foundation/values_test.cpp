/*
 * Checks small value helpers with worked inputs: cached and built text, time formatting, diffs,
 * config files, record conversion, collections and the build identity. None of them needs a world
 * or a frame loop. The config tests write into gtest's temporary folder and listen to the logger
 * to see warnings and errors. The record types list their members with Boost.Describe, which is
 * how the conversions and the JSON reader find fields by name.
 */
#include "client/foundation/build_identity.h"
#include "client/foundation/cached_string.h"
#include "client/foundation/char_array_builder.h"
#include "client/foundation/collection_extensions.h"
#include "client/foundation/config_file.h"
#include "client/foundation/date_time_helper.h"
#include "client/foundation/dictionary_conversions.h"
#include "client/foundation/serializable_dictionary.h"
#include "client/foundation/time_formatter.h"
#include "client/foundation/with_diff.h"
#include "platform/engine/platform/logger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace client;

namespace {

struct PlayerRecord {
    std::optional<std::string> name;
    int wins = 0;
    bool admin = false;
    // A field must be listed here to be seen by the conversions; adding it to the struct alone is
    // not enough.
    BOOST_DESCRIBE_CLASS(PlayerRecord, (), (name, wins, admin), (), ())
};

struct Limits {
    SerializableDictionary<std::string, int> perPeriod;
    BOOST_DESCRIBE_CLASS(Limits, (), (perPeriod), (), ())
};

/// Counts down from `left`, as an enumerator that cannot be rewound.
struct Countdown {
    int left;
    int current = 0;
    // Hands out the current value before lowering the counter: 4 gives 4, 3, 2, 1 and then false.
    // Nothing resets it, so a second walk goes on where the first stopped.
    bool MoveNext() {
        if (left == 0) return false;
        current = left--;
        return true;
    }
    int Current() const { return current; }
};

} // namespace

TEST(CachedString, FormatsEachDistinctInputOnce) {
    int formatted = 0;
    // The null comparer selects ordinary equality. The three calls below use two distinct inputs,
    // so the formatter runs twice, and the repeated input gets the very same string object back.
    CachedString<int> texts(nullptr, [&](const int& v) {
        ++formatted;
        return std::to_string(v);
    });
    const std::string& three = texts.Get(3);
    EXPECT_EQ(&texts.Get(3), &three);
    EXPECT_EQ(texts.Get(4), "4");
    EXPECT_EQ(formatted, 2);
    // This comparer treats all numbers below 10 as equal, so 5 is answered with the text cached
    // for 3. A custom comparer thus decides which differences may go unseen.
    CachedString<int> coarse([](const int& a, const int& b) { return (a < 10) == (b < 10); });
    EXPECT_EQ(coarse.Get(3), "3");
    EXPECT_EQ(coarse.Get(5), "3");
}

TEST(CharArrayBuilder, GrowsByDoublingAndWritesDigits) {
    CharArrayBuilder builder;
    // The 33rd character no longer fits into 32 places, so the buffer doubles to 64. Clear resets
    // only the length and keeps that buffer for reuse.
    for (int i = 0; i < 33; ++i) builder.Push(u'x');
    EXPECT_EQ(builder.Buffer().size(), 64u);
    builder.Clear();
    EXPECT_EQ(builder.Length(), 0);
    EXPECT_EQ(builder.Buffer().size(), 64u);
    builder.AppendString(u"fps ");
    // Zero is the edge case for writing digits, since dividing until nothing is left would write
    // none. It must add "0", which gives "0" and then "1200".
    builder.AppendInt(0);
    builder.AppendInt(1200);
    EXPECT_EQ(builder.Text(), u"fps 01200");
    // Rounds up to a power of two, leaves exact powers alone and returns 0 for zero and negative
    // input. A requested capacity goes through the same rounding, so 5 becomes 8.
    for (auto [x, power] : {std::pair{1, 1}, {5, 8}, {32, 32}, {33, 64}, {0, 0}, {-4, 0}})
        EXPECT_EQ(CharArrayBuilder::NextPowerOf2(x), power) << x;
    EXPECT_EQ(CharArrayBuilder(5).Buffer().size(), 8u);
}

TEST(TimeFormatter, WritesMinutesAndSeconds) {
    // Fractions are cut off, not rounded: 59.9 shows 0:59 and not 1:00. Seconds are padded to two
    // digits and minutes are not, so 125 s is 2 minutes and 5 s, "2:05".
    for (auto [seconds, text] : {std::pair{59.9f, "0:59"},
                                 {125.0f, "2:05"},
                                 {600.0f, "10:00"},
                                 {9.5f, "0:09"},
                                 {60.0f, "1:00"},
                                 {3599.0f, "59:59"}})
        EXPECT_EQ(TimeFormatter::ToMinSeconds(seconds), text) << seconds;
}

TEST(WithDiff, ComparesAgainstTheInitialOrDefaultState) {
    auto diff = [](const int& previous, const int& next) { return next - previous; };
    WithDiff<int, int> fromTen(10, diff);
    EXPECT_EQ(fromTen.Change(15), 5);
    // Without an initial state the comparison starts from the default int, 0, so the first change
    // to 15 is a difference of 15.
    WithDiff<int, int> fromZero(diff);
    EXPECT_EQ(fromZero.LastChange(), 0);
    EXPECT_EQ(fromZero.Change(15), 15);
    EXPECT_EQ(fromZero.CurrentState(), 15);
}

TEST(DateTimeHelper, AbbreviatesZoneNames) {
    // A name of capitalised words shrinks to its initials and a ready abbreviation stays as it is.
    // The French name yields empty text, so callers must cope with having no abbreviation.
    for (auto [name, short_] : {std::pair{"UTC", "UTC"},
                                {"Coordinated Universal Time", "CUT"},
                                {"Pacific Standard Time", "PST"},
                                {"heure normale de l'Europe centrale", ""}})
        EXPECT_EQ(DateTimeHelper::AbbreviateZoneName(name), short_) << name;
    const auto utc = std::chrono::sys_days{std::chrono::year{2026} / 1 / 1} + std::chrono::hours(12);
    // The offset is passed in, which keeps the result independent of the machine's own zone: -300
    // minutes turns 12:00 into 07:00.
    EXPECT_EQ(DateTimeHelper::GetLocalDateTimeFromUTC(utc, std::chrono::minutes(-300)), utc - std::chrono::hours(5));
}

TEST(ConfigFile, ReadsKeyValueLinesExactlyAndWarnsAboutBadOnes) {
    const auto file = std::filesystem::path(::testing::TempDir()) / "dashboard.conf";
    std::ofstream(file) << "# settings\n\nhost=example\nport = 80\nflag\nhost=other\nurl=a=b\n";
    std::vector<std::string> warnings;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([&](const engine::LogMessage& m) { warnings.push_back(m.text); });
    ConfigFile config(file);
    config.LoadValues();
    // The first value of a repeated key wins. Keys and values keep their spaces, so "port = 80" is
    // stored under "port " as " 80", and only the first equals sign splits a line.
    EXPECT_EQ(config.GetValue("host"), "example");
    EXPECT_EQ(config.GetValue("port "), " 80");
    EXPECT_EQ(config.GetValue("url"), "a=b");
    EXPECT_EQ(config.GetValue("port"), std::nullopt);
    EXPECT_EQ(warnings,
              (std::vector<std::string>{"ConfigFile: Invalid line: 5: flag", "ConfigFile: Key collision: host"}));
    std::ofstream(file) << "other=1\n";
    // Loading again replaces the old values instead of adding to them.
    config.LoadValues();
    EXPECT_EQ(config.GetValue("host"), std::nullopt);
    EXPECT_THROW(ConfigFile("/nonexistent/dashboard.conf").LoadValues(), std::runtime_error);
}

TEST(ConfigFile, AReadThatFailsHalfWayLogsItsTextAndTheErrorItself) {
    // A folder opens as a file but fails on the first read.
    const auto folder = std::filesystem::path(::testing::TempDir()) / "dashboard.conf.d";
    std::filesystem::create_directories(folder);
    std::vector<engine::LogMessage> lines;
    kit::Subscription subscription =
        engine::Logger::MessageLogged().Subscribe([&](const engine::LogMessage& m) { lines.push_back(m); });
    ConfigFile config(folder);
    // A failed read is only logged, unlike a file that cannot be opened, which throws.
    EXPECT_NO_THROW(config.LoadValues());
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].level, kit::LogLevel::Error);
    EXPECT_TRUE(lines[0].text.starts_with("ConfigFile: ")) << lines[0].text;
    EXPECT_FALSE(lines[0].exception);
    EXPECT_TRUE(lines[1].exception) << "the error itself is logged as well";
    // Skips the 12 characters of "ConfigFile: " so that the bare error text is searched for in the
    // second line.
    EXPECT_NE(lines[1].text.find(lines[0].text.substr(12)), std::string::npos) << lines[1].text;
}

TEST(DictionaryConversions, KeysAreFieldNamesInOrderAndNoneIsLeftOut) {
    PlayerRecord record;
    // An optional without a value is left out entirely, while zero and false are kept. The JSON
    // form keeps numbers and booleans as such; the string form writes a true value as "True".
    EXPECT_EQ(boost::json::serialize(DictionaryConversions::ToDictionary(record)), R"({"wins":0,"admin":false})");
    record.name = "Ann";
    record.admin = true;
    const auto texts = DictionaryConversions::ToStringDictionary(record);
    EXPECT_EQ(texts,
              (std::vector<std::pair<std::string, std::string>>{{"name", "Ann"}, {"wins", "0"}, {"admin", "True"}}));
}

TEST(Collections, SerializableDictionariesRoundTripAndRejectUnevenLists) {
    SerializableDictionary<std::string, int> limits;
    limits["daily"] = 5;
    limits["weekly"] = 9;
    // BeforeStore copies the entries into the two lists and AfterRestore rebuilds the map from
    // them. Only the lists travel, so a change to the map must be followed by BeforeStore.
    limits.BeforeStore();
    SerializableDictionary<std::string, int> restored;
    restored.keys = limits.keys;
    restored.values = limits.values;
    restored.AfterRestore();
    using Map = std::map<std::string, int>;
    // Compares only the entries, through the map base, and leaves the helper lists out.
    EXPECT_EQ(static_cast<const Map&>(restored), static_cast<const Map&>(limits));
    restored.keys = {"a", "b", "c"};
    restored.values = {1, 2};
    try {
        restored.AfterRestore();
        ADD_FAILURE();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "there are 3 keys and 2 values after deserialization. Make sure that both key and "
                                   "value types are serializable.");
    }
    // A failed restore also discards the entries held before it, so no half-filled or outdated map
    // remains.
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(GetValueOrDefault(limits, std::string("monthly")), 0);
    engine::Random random(3);
    const std::vector<int> one = {7};
    EXPECT_EQ(ChooseRandom(one, random), 7);
    EXPECT_THROW(ChooseRandom(std::vector<int>{}, random), std::out_of_range);
    EXPECT_EQ(ToHashSet(std::vector<int>{1, 1, 2}).size(), 2u);
}

TEST(Collections, DataFilesStoreSerializableDictionariesAsTwoLists) {
    const Limits limits =
        engine::ReadRecord<Limits>(boost::json::parse(R"({"perPeriod":{"keys":["daily","weekly"],"values":[5,9]}})"));
    EXPECT_EQ(GetValueOrDefault(limits.perPeriod, std::string("weekly")), 9);
    Limits changed = limits;
    changed.perPeriod["monthly"] = 20;
    // The keys come out sorted, so the new "monthly" lands in the middle and its 20 must land in
    // the middle of the values as well.
    EXPECT_EQ(boost::json::serialize(engine::WriteRecord(changed)),
              R"({"perPeriod":{"keys":["daily","monthly","weekly"],"values":[5,20,9]}})");
    EXPECT_THROW(engine::ReadRecord<Limits>(boost::json::parse(R"({"perPeriod":{"keys":["daily"],"values":[]}})")),
                 std::runtime_error);
}

TEST(Collections, EnumerablesWalkTheirEnumeratorOnce) {
    Countdown countdown{4};
    auto items = ToEnumerable(countdown);
    std::vector<int> first;
    for (int item : items) {
        first.push_back(item);
        // The walk stops after two items. The next one must begin at 2, which it does only if the
        // range reads no item ahead and shares the enumerator's state.
        if (item == 3) break;
    }
    EXPECT_EQ(first, (std::vector<int>{4, 3}));
    std::vector<int> rest;
    std::ranges::copy(items, std::back_inserter(rest));
    EXPECT_EQ(rest, (std::vector<int>{2, 1}));
    EXPECT_EQ(std::ranges::distance(items), 0);
}

TEST(BuildIdentity, TheFlavourAndTheIdOfThisBuild) {
    EXPECT_EQ(std::string(BuildInfo::GetBuildString()), SKIRLANE_PRODUCTION ? "prod" : "dev");
    const std::string id = BuildId::GetBuildId();
    EXPECT_EQ(id.size(), 8u);
    EXPECT_EQ(BuildId::GetBuildId(), id);
    std::string output;
    std::string errors;
    // A nonzero exit code is returned, not thrown, and the two output streams are kept apart. The
    // test needs a POSIX shell named sh. Only a program that cannot be started raises an
    // exception.
    EXPECT_EQ(BuildId::Run("sh", {"-c", "echo out; echo err >&2; exit 3"}, output, errors), 3);
    EXPECT_EQ(output, "out\n");
    EXPECT_EQ(errors, "err\n");
    EXPECT_THROW(BuildId::Run("no-such-program-here", {}), std::runtime_error);
}
