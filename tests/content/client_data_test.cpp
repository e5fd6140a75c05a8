/*
 * Checks how the client turns its data into what a player sees and what a local match starts with.
 * Names come from a word-list generator, which the bots use with a seed per mind and rerolls
 * against duplicates, while a human's name is chosen between nickname and join data. Further tests
 * cover unlocking heroes by item count, reading an ability's client fields from JSON, and the
 * component that hands a mode's set-up to a local start. Bot names are cached between calls, so
 * those tests reset the caches before each scenario.
 */
#include "client/assets/bot_names.h"
#include "client/assets/hero_client_data.h"
#include "client/assets/name_generators.h"
#include "client/match/extra_data_holders.h"
#include "platform/engine/world.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_team_standing.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using client::RandomNameGenerator;

TEST(RandomNameGenerator, FillsEachPlaceholderFromItsList) {
    engine::Random random(5);
    const RandomNameGenerator generator("{0} {1}", {{"Red", "Blue"}, {"Fox"}});
    std::set<std::string> names;
    // Sixty-four draws are ample for both colours to turn up, and the set drops the repeats.
    for (int i = 0; i < 64; ++i) names.insert(generator.Generate(random));
    EXPECT_EQ(names, (std::set<std::string>{"Red Fox", "Blue Fox"}));
    // Doubled braces stand for literal ones: the outer pairs become "{" and "}", and the "{0}"
    // between them becomes "x".
    EXPECT_EQ(RandomNameGenerator::Fill("{{{0}}}", {"x"}), "{x}");
}

TEST(RandomNameGenerator, ASeededNameLeavesTheSharedGeneratorAlone) {
    engine::Random random(9);
    // A twin with the same seed. Had the seeded calls drawn from the shared generator, its next
    // number would differ from the twin's.
    engine::Random untouched(9);
    const RandomNameGenerator generator("{0}-{1}", {{"a", "b", "c", "d"}, {"1", "2", "3"}});
    const std::string first = generator.Generate(random, 1234);
    EXPECT_EQ(generator.Generate(random, 1234), first);
    EXPECT_EQ(random.Next(), untouched.Next());
}

TEST(RandomNameGenerator, RefusesMissingWords) {
    engine::Random random;
    // A list without words and an index past the last list both count as out of range, while a
    // placeholder that is no number is an invalid argument. The whole expression is checked, so
    // the throw may come from construction or from generating.
    EXPECT_THROW((void)RandomNameGenerator("{0}", {{}}).Generate(random), std::out_of_range);
    EXPECT_THROW((void)RandomNameGenerator("{1}", {{"a"}}).Generate(random), std::out_of_range);
    EXPECT_THROW((void)RandomNameGenerator("{x}", {{"a"}}).Generate(random), std::invalid_argument);
}

std::unique_ptr<client::TrainingAIMindAsset> TrainingBot(std::vector<std::vector<std::string>> pieces, int rerolls) {
    auto bot = std::make_unique<client::TrainingAIMindAsset>(std::make_shared<sim::TrainingAIMind>("bot"));
    bot->pieceWords = std::move(pieces);
    bot->maxRerollsForUniqueName = rerolls;
    // Only the first word list shows in the name, which keeps the possible results down to the
    // words the test passes in.
    bot->onlineNameFormatString = "{0}";
    return bot;
}

TEST(BotNames, RerollUntilUniqueWithinTheLimit) {
    engine::Random random;
    // With up to 40 rerolls two clashing minds end up with two names; with none they share one.
    for (auto [rerolls, distinct] : {std::pair{40, 2u}, {0, 1u}}) {
        client::ResetBotNameCaches();
        const auto bot = TrainingBot({{"Ada", "Bo"}}, rerolls);
        std::set<std::string> names;
        // Of two minds, the second rerolls away from the first's name unless rerolls are off; the draws differ
        // per mind, so try minds until two share their first draw.
        const std::string first = bot->Name({1, 77, "Tarvick", false}, random);
        for (std::int32_t hash = 2; hash < 200; ++hash) {
            // Repeats a mind's first draw outside the bot, seeded with the mind's hash XOR 77, the
            // second number passed to Name. For hash 2 the seed is 2 ^ 77 = 79.
            RandomNameGenerator probe("{0}", {{"Ada", "Bo"}, {"Tarvick"}});
            // A mind with another first draw would get a different name without any reroll and
            // prove nothing.
            if (probe.Generate(random, hash ^ 77) != first) continue;
            names = {first, bot->Name({hash, 77, "Tarvick", false}, random)};
            break;
        }
        // If no mind shared the first draw the set is still empty, and its size of 0 fails here
        // too.
        EXPECT_EQ(names.size(), distinct) << rerolls;
    }
}

TEST(BotNames, AreTheSameWhicheverBotIsAskedFirst) {
    engine::Random random;
    const auto bot = TrainingBot({{"Ada", "Bo", "Cy"}}, 40);
    // Three slots share three words, so clashes are likely and a name that hung on the order of
    // asking would show.
    const std::vector<client::MindNaming> slots{{11, 5, "A", false}, {12, 5, "B", false}, {13, 5, "C", false}};
    client::ResetBotNameCaches();
    const std::string last = bot->Name(slots, 2, random);
    const std::string firstAskedLate = bot->Name(slots, 0, random);
    // Without this the second order of asking would meet names remembered from the first.
    client::ResetBotNameCaches();
    EXPECT_EQ(bot->Name(slots, 0, random), firstAskedLate);
    (void)bot->Name(slots, 1, random);
    EXPECT_EQ(bot->Name(slots, 2, random), last);
}

TEST(BotNames, AHumanShowsTheLocalNicknameOnlyInASingleplayerMatch) {
    sim::RuntimePlayer joined;
    joined.name = "FromJoinData";
    struct Case {
        bool singleplayer;
        std::optional<std::string> nickname;
        const sim::RuntimePlayer* joinData;
        // Without join data there is no name at all outside singleplayer, even when a nickname is
        // set.
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {true, "Local", &joined, "Local"},
        {false, "Local", &joined, "FromJoinData"},
        {true, std::nullopt, &joined, "FromJoinData"},
        {true, "", &joined, "FromJoinData"},
        {false, "Local", nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client::PlayerMindAsset::Name(c.singleplayer, c.nickname, c.joinData), c.shown)
            << c.singleplayer << " " << c.nickname.value_or("(none)");
}

TEST(HeroClientData, UnlocksByItemCountAlone) {
    client::CharacterDataAsset hero(std::make_shared<sim::CharacterData>("hero/x", "Tarvick"));
    client::Inventory inventory;
    struct Case {
        int required;
        int held;
        bool unlocked;
    };
    // Holding at least the required number unlocks: one of one is enough, one of two is not.
    for (auto c : {Case{0, 0, true}, Case{1, 0, false}, Case{1, 1, true}, Case{2, 1, false}}) {
        hero.unlockInfo = {"item/hero-x", c.required};
        client::Inventory held;
        if (c.held > 0) held.Add({"item/hero-x", "x", "", ""}, c.held);
        EXPECT_EQ(hero.IsUnlocked(held), c.unlocked) << c.required << " " << c.held;
        const client::Inventory::ReadOnly view(std::make_shared<const client::Inventory>(held));
        EXPECT_EQ(hero.unlockInfo.UnlockItemCount(view), c.held);
        // With no signed-in player nothing is held, so only a hero that needs nothing is unlocked.
        EXPECT_EQ(hero.IsUnlocked(), c.required <= 0) << c.required;
    }
    // With no pretty name set, the character's own name is shown.
    EXPECT_EQ(hero.uiProperties.GetPrettyName(hero), "Tarvick");
    // A pretty name that is set is used as it stands, even a single blank.
    hero.uiProperties.prettyName = " ";
    EXPECT_EQ(hero.uiProperties.GetPrettyName(hero), " ");
}

TEST(HeroClientData, ReadsItsOwnFieldsFromClientData) {
    client::AbilityDataAsset ability(std::make_shared<sim::AbilityData>("ability/x", "Gaff"));
    ability.ReadClientData(
        boost::json::object{{"castDirection", "DirectionOnly"}, {"sprite", "icons/gaff.svg"}, {"displayName", "Gaff"}});
    // A direction-only cast can be aimed, but the length of the aim does not follow the player's
    // input.
    EXPECT_TRUE(ability.CanBeAimed());
    EXPECT_FALSE(ability.HasDynamicAimLength());
    EXPECT_EQ(ability.sprite, "icons/gaff.svg");
    EXPECT_EQ(ability.ClientJson().at("displayName"), "Gaff");
}

TEST(ExtraDataHolders, HandTheModesSetUpToALocalStart) {
    engine::World world;
    engine::Object& map = world.CreateObject("Map");
    const sim::Deathmatch deathmatch("dm", "Deathmatch");
    ASSERT_TRUE(client::AddExtraDataHolder(map, &deathmatch, 5));
    // Looked up by the base type, as the caller need not know the mode; the casts then check the
    // concrete types.
    const auto* holder = map.GetComponent<client::ExtraData>();
    ASSERT_NE(dynamic_cast<const client::DeathmatchExtraDataHolder*>(holder), nullptr);
    const auto data = holder->Get();
    ASSERT_NE(dynamic_cast<sim::DeathmatchExtraData*>(data.get()), nullptr);
    EXPECT_EQ(dynamic_cast<sim::DeathmatchExtraData&>(*data).addBots, 5);
    // Compares pointers, not contents. The first copy is still held here, so the second can't land
    // on the same address by chance.
    EXPECT_NE(holder->Get(), data) << "each start gets its own copy";

    // The last-team-standing set-up has no holder.
    engine::Object& other = world.CreateObject("Other");
    const sim::LastTeamStanding teams("lts", "LastTeamStanding");
    EXPECT_FALSE(client::AddExtraDataHolder(other, &teams, 5));
    EXPECT_FALSE(client::AddExtraDataHolder(other, nullptr, 5));
    // Neither refused call, the one with an unsupported mode nor the one with none, left a
    // component behind.
    EXPECT_EQ(other.GetComponent<client::ExtraData>(), nullptr);
}

} // namespace
