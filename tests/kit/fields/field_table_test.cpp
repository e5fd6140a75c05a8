/*
 * Exercises reading, writing, copying and addressing struct fields through tables built from
 * Boost.Describe descriptions. Authored data spells its values as strings and is parsed leniently
 * by field type, while baked data holds exact values such as raw fixed-point integers; the
 * ReadContext selects the form and supplies the file name for errors. FieldsOf gives the table for
 * a type, and its Read, Write and Copy work on the address of an object. The last tests cover time
 * spans, first as parsed ticks and then as chrono fields.
 */
#include "platform/kit/fields/field_table.h"
#include "platform/kit/fields/time_span_field.h"

#include <gtest/gtest.h>

namespace {

BOOST_DEFINE_ENUM_CLASS(Tier, Bronze, Silver, Gold)

struct Reward {
    std::string item;
    std::int32_t amount = 0;
};
BOOST_DESCRIBE_STRUCT(Reward, (), (item, amount))

struct Loadout {
    bool enabled = false;
    kit::FP speed;
    kit::FPVector2 offset;
    Tier tier = Tier::Bronze;
    std::vector<Reward> rewards;
    std::optional<Reward> bonus;
    std::map<std::string, std::int32_t> limits;
    std::int32_t slots[2]{};
    std::string template_;
};
// The member names listed here become the names looked up in data, so a field left out of this
// list would be unknown to the table.
BOOST_DESCRIBE_STRUCT(Loadout, (), (enabled, speed, offset, tier, rewards, bonus, limits, slots, template_))

struct Spans {
    std::chrono::seconds whole{};
    std::chrono::milliseconds fine{};
};
BOOST_DESCRIBE_STRUCT(Spans, (), (whole, fine))

kit::ReadContext Authored() {
    return kit::ReadContext("loadout.yaml", kit::ContentForm::Authored);
}

} // namespace

TEST(FieldTables, ReadAuthoredTextAndWriteBakedValuesThatReadBackTheSame) {
    const auto authored = boost::json::parse(R"({"enabled": "true", "speed": "2.5", "offset": ["1", "-0.25"],
        "tier": "Gold", "rewards": [{"item": "gem", "amount": "+3"}], "bonus": {"item": "key"},
        "limits": {"daily": "5"}, "slots": ["7", "8"], "template": "hero"})");
    Loadout loadout;
    auto context = Authored();
    kit::FieldsOf<Loadout>().Read(&loadout, authored, context);
    EXPECT_TRUE(loadout.enabled);
    EXPECT_EQ(loadout.speed, kit::FP::Parse("2.5"));
    EXPECT_EQ(loadout.offset.Y, kit::FP::Parse("-0.25"));
    EXPECT_EQ(loadout.tier, Tier::Gold);
    EXPECT_EQ(loadout.rewards.at(0).amount, 3);
    // FAIL returns from the test, so the dereference below is never reached with an empty
    // optional.
    if (!loadout.bonus) FAIL() << "the bonus was not read";
    EXPECT_EQ(loadout.bonus->item, "key");
    EXPECT_EQ(loadout.limits.at("daily"), 5);
    EXPECT_EQ(loadout.slots[1], 8);
    EXPECT_EQ(loadout.template_, "hero") << "a keyword's trailing underscore is not part of the name in data";

    const boost::json::object baked = kit::FieldsOf<Loadout>().Write(&loadout);
    // Baked fixed point is the raw integer: 2.5 * 65536 = 163840.
    EXPECT_EQ(baked.at("speed"), boost::json::value(kit::FP::Parse("2.5").RawValue)) << "fixed point stays exact";
    Loadout again;
    // No form is passed here, and the baked integers are read back, unlike the string values of
    // the authored context.
    kit::ReadContext bakedContext("loadout.json");
    kit::FieldsOf<Loadout>().Read(&again, baked, bakedContext);
    // Comparing the written JSON covers all described fields at once, so Loadout needs no equality
    // operator.
    EXPECT_EQ(kit::FieldsOf<Loadout>().Write(&again), baked);

    Loadout copy;
    // The destination comes first, then the source.
    kit::FieldsOf<Loadout>().Copy(&copy, &loadout, kit::CopyContext{});
    EXPECT_EQ(kit::FieldsOf<Loadout>().Write(&copy), baked);
}

TEST(FieldTables, FaultsNameThePlaceAndWhy) {
    const std::vector<std::pair<const char*, const char*>> cases{
        {R"({"speeed": "1"})", "loadout.yaml: /speeed: unknown field \"speeed\""},
        {R"({"speed": "fast"})", "/speed: expected a decimal number"},
        {R"({"enabled": "yes"})", "/enabled: expected true or false"},
        {R"({"tier": "Platinum"})", "/tier: unknown name \"Platinum\" (one of Bronze, Silver, Gold)"},
        {R"({"rewards": [{"amount": "1.5"}]})", "/rewards/0/amount: expected a whole number"},
        {R"({"slots": ["1"]})", "/slots: a list of 1 has the wrong length"},
        {R"({"offset": ["1"]})", "/offset: expected [x, y]"},
    };
    // A fresh object and context for each case keep one failure from colouring the next.
    for (const auto& [text, message] : cases) {
        Loadout loadout;
        auto context = Authored();
        try {
            kit::FieldsOf<Loadout>().Read(&loadout, boost::json::parse(text), context);
            ADD_FAILURE() << "no error for " << text;
        } catch (const kit::FieldError& error) {
            // A substring is enough: the first case also pins the file name in front, the others
            // just the path and the reason.
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    Loadout loadout;
    kit::ReadContext baked("loadout.json");
    EXPECT_THROW(kit::FieldsOf<Loadout>().Read(&loadout, boost::json::parse(R"({"speed": 1.5})"), baked),
                 kit::FieldError)
        << "baked fixed point is a raw integer, never a float";
}

TEST(FieldTables, PathsReachNestedEntriesAndMakeWhatIsMissing) {
    Loadout loadout;
    // List entries have to exist before a path can name them. Optionals and map entries are made
    // on the way, but rewards[2] is refused further down because the size is 2.
    loadout.rewards.resize(2);
    auto context = Authored();
    const auto& fields = kit::FieldsOf<Loadout>();
    for (const auto& [path, value] : {std::pair<std::string, std::string>{"rewards[1].amount", "4"},
                                      {"bonus.item", "map"},
                                      {"limits.weekly", "9"},
                                      {"offset.y", "3"},
                                      {"slots[0]", "6"}}) {
        // Locating yields the address of the innermost value together with its type, whose reader
        // then parses the text into that place.
        auto [address, type] = kit::LocateField(&loadout, fields, kit::SplitFieldPath(path, context), context);
        type->read(address, boost::json::value(value), context);
    }
    EXPECT_EQ(loadout.rewards[1].amount, 4);
    if (!loadout.bonus) FAIL() << "an absent optional is made on the way";
    EXPECT_EQ(loadout.bonus->item, "map");
    EXPECT_EQ(loadout.limits.at("weekly"), 9);
    EXPECT_EQ(loadout.offset.Y, kit::FP::FromInt(3));
    EXPECT_EQ(loadout.slots[0], 6);

    // Covers an index past the end, an unknown name, a step into a scalar, an index that isn't a
    // number, an unknown component, an index on an enum and an unclosed bracket. Splitting and
    // locating both sit inside the check, so either may be the one that throws.
    for (const char* path : {"rewards[2].amount", "nothing", "speed.x", "rewards[x]", "offset.z", "tier[0]", "a[1"})
        EXPECT_THROW(kit::LocateField(&loadout, fields, kit::SplitFieldPath(path, context), context), kit::FieldError)
            << path;
}

TEST(TimeSpans, ReadTheStandardFormAndNothingElse) {
    constexpr long long second = kit::TimeSpanTicksPerSecond;
    // Days stand before a dot, so 1.02:00:00 is 24 + 2 = 26 hours. Hours stop at 23, and minutes
    // and seconds at 59. A fraction may be shorter than seven digits, .25 being a quarter second,
    // but not empty or eight digits long. Signs and leading spaces are refused.
    const std::pair<const char*, std::optional<long long>> cases[] = {
        {"00:00:00", 0},
        {"18:30:05", (18 * 3600 + 30 * 60 + 5) * second},
        {"1.02:00:00", 26 * 3600 * second},
        {"1.02:00:00.5000000", 26 * 3600 * second + second / 2},
        {"00:00:01.25", second + second / 4},
        {"24:00:00", std::nullopt},
        {"00:60:00", std::nullopt},
        {"00:00:60", std::nullopt},
        {"-1.00:00:00", std::nullopt},
        {"+01:00:00", std::nullopt},
        {"1:2", std::nullopt},
        {"01:00:00:00", std::nullopt},
        {"01:00:00.12345678", std::nullopt},
        {"01:00:00.", std::nullopt},
        {" 01:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, ticks] : cases) EXPECT_EQ(kit::ParseTimeSpanTicks(text), ticks) << text;
}

TEST(TimeSpans, FieldsKeepWhatTheirUnitHoldsOfTheFraction) {
    Spans spans;
    auto context = Authored();
    kit::FieldsOf<Spans>().Read(&spans, boost::json::parse(R"({"whole": "00:01:02.75", "fine": "00:00:01.2506"})"),
                                context);
    // The fraction is cut, not rounded: 62.75 s gives 62, where rounding would give 63.
    EXPECT_EQ(spans.whole, std::chrono::seconds(62));
    // 1.2506 s is 1250.6 ms, kept as 1250.
    EXPECT_EQ(spans.fine, std::chrono::milliseconds(1250));
    kit::FieldsOf<Spans>().Read(&spans, boost::json::parse(R"({"whole": "90"})"), context);
    EXPECT_EQ(spans.whole, std::chrono::seconds(90)) << "a bare number counts the field's units";
    // Above 23 hours the day part is needed, as in 1.01:00:00, so this text is an error and not 25
    // hours.
    EXPECT_THROW(kit::FieldsOf<Spans>().Read(&spans, boost::json::parse(R"({"whole": "25:00:00"})"), context),
                 std::exception);
}
