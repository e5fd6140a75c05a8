/*
 * Bakes the authored progression files into catalogue JSON and parses that into the client's
 * catalogue, checking both ends of the path. Tests that need different content read an authored
 * file, swap a piece of its text and bake a temporary copy of the whole folder, so the source tree
 * is never written to. Other cases feed in broken progression or malformed JSON and expect a
 * particular exception, and the last derives the per-match maximum from a small modes file.
 */
#include "client/meta/progression/meta_catalogue.h"
#include "content/bake/catalogue/catalogue_baker.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>

namespace {

const std::filesystem::path Authored = std::filesystem::path(SKIRLANE_SOURCE_DIR) / "content" / "meta";

/// The authored files, with one of them replaced by `text`.
class EditedContent {
public:
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders. All sources are copied first and the edited one is written over its copy, so the
    // bake still sees a full set. The unnamed stream closes at the end of its statement, which
    // puts the text on disk before Bake() reads it.
    EditedContent(const std::string& file, const std::string& text) {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() / ("skirlane-meta-" + std::to_string(random()));
        std::filesystem::create_directories(folder_);
        for (const auto& source : bake::CatalogueSources(Authored))
            std::filesystem::copy_file(source, folder_ / source.filename());
        std::ofstream(folder_ / file) << text;
    }
    ~EditedContent() { std::filesystem::remove_all(folder_); }
    std::string Bake() const { return bake::BakeCatalogue(bake::CatalogueSources(folder_)); }

private:
    std::filesystem::path folder_;
};

// A file that cannot be opened gives an empty string, which Replace() then reports as a missing
// `from`.
std::string ReadAuthored(const std::string& file) {
    std::ifstream in(Authored / file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Changes the first match only, so `from` must be long enough to pick out the intended entry. A
// text without it fails the test, because otherwise a reworded YAML file would be baked unedited
// and the case would prove nothing. The second check is needed since EXPECT_NE carries on, and
// replace() at npos would throw.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(Catalogue, AuthoredProgressionBakesForServerAndClient) {
    const std::string json = bake::BakeCatalogue(bake::CatalogueSources(Authored));
    const auto root = boost::json::parse(json).as_object();
    for (const char* key : {"items", "rewards", "lootboxes", "countdown", "client"}) EXPECT_TRUE(root.contains(key));
    EXPECT_EQ(root.at("countdown").at("intervalMinutes").as_int64(), 240);

    const client::MetaCatalogue catalogue = client::MetaCatalogue::Parse(json);
    const auto& road = catalogue.victoryRoad.rewards;
    // Fatal, unlike the upper bound, because front() below needs a road that is not empty.
    ASSERT_GE(road.size(), 18u);
    EXPECT_LE(road.size(), 22u);
    EXPECT_LE(road.front()->unlockMedals, 50);
    EXPECT_TRUE(std::is_sorted(road.begin(), road.end(),
                               [](const auto& a, const auto& b) { return a->unlockMedals < b->unlockMedals; }));

    // Granting the whole road in order unlocks every hero; the first reward alone unlocks one.
    client::Inventory inventory;
    // Gathers unlocks over the whole road, while the one inventory is passed along from reward to
    // reward, so a hero may need tokens from several of them.
    std::vector<std::string> unlocked;
    for (const auto& reward : road) {
        const auto* item = dynamic_cast<client::ItemReward*>(reward.get());
        ASSERT_NE(item, nullptr);
        for (const auto& change :
             client::AddAndComputeChanges(inventory, catalogue.items.heroes, {{item->item, item->count}}))
            for (const auto& hero : change.unlockedHeroes) unlocked.push_back(hero.name);
        // The list is cumulative, so it can be compared with the first reward's unlocks only at
        // this point, before the second reward is added.
        if (reward == road.front()) EXPECT_EQ(unlocked, std::vector<std::string>{"Yssolin"});
    }
    EXPECT_EQ(unlocked.size() + 1, catalogue.items.heroes.size()); // The starter needs nothing.

    ASSERT_NE(catalogue.referralReward, nullptr);
    EXPECT_EQ(catalogue.lootboxes.size(), 2u);
    EXPECT_EQ(catalogue.tiers.tiers.size(), 5u);
    EXPECT_EQ(catalogue.tiers.tiers[4].tierView, "rank_tier_5");
    EXPECT_FALSE(catalogue.quickChatPhrases.empty());
    EXPECT_TRUE(catalogue.wordLists.contains("bot_name_adjectives"));
    EXPECT_EQ(catalogue.IconOf("item_box_grand"), "lootbox_grand");
}

TEST(Catalogue, RewardsShowTheirItemUnlessTheyNameAndPictureThemselves) {
    // The common box gets a shown name of its own; the road's second common box loses its override.
    std::string progression = ReadAuthored("progression.yaml");
    progression = Replace(progression, "name: Common Box, visuals: lootbox_common}",
                          "name: Common Box, nameOverride: Plain Box, visuals: lootbox_common}");
    progression = Replace(progression, "guid: road_05_box, name: Common Box,", "guid: road_05_box, name: Spare Box,");
    progression = Replace(progression, "guid: road_08_grand, name: Grand Box,",
                          "guid: road_08_grand, name: Grand Box, visuals: lootbox_common,");
    // The temporary folder is deleted at the end of this statement. That is fine because Bake()
    // returns the JSON as a string and parsing needs nothing more from disk.
    const client::MetaCatalogue catalogue =
        client::MetaCatalogue::Parse(EditedContent("progression.yaml", progression).Bake());
    // Holds plain pointers into `catalogue`, which must therefore outlive the map.
    std::map<std::string, const client::Reward*> road;
    for (const auto& reward : catalogue.victoryRoad.rewards) road[reward->guid] = reward.get();

    // road_05_box was renamed Spare Box, yet shows Plain Box, the override of its item.
    // road_02_box keeps a name of its own, and road_08_grand shows the common picture it was given
    // in place of the grand box's.
    const struct {
        const char* guid;
        const char* name;
        const char* visuals;
        const char* customView;
    } cases[] = {
        {"road_05_box", "Plain Box", "lootbox_common", ""},
        {"road_02_box", "First Box", "lootbox_common", ""},
        {"road_08_grand", "Grand Box", "lootbox_common", ""},
        {"road_01_yssolin", "Yssolin", "hero_yssolin", "meta/screens/reward_card_class.json"},
    };
    for (const auto& c : cases) {
        // Must come before the lookups: operator[] would insert a null pointer for an unknown
        // guid, and the next line would follow it.
        ASSERT_TRUE(road.contains(c.guid)) << c.guid;
        EXPECT_EQ(road[c.guid]->GetRewardName(), c.name) << c.guid;
        EXPECT_EQ(road[c.guid]->visuals, c.visuals) << c.guid;
        EXPECT_EQ(road[c.guid]->customView, c.customView) << c.guid;
    }
    ASSERT_NE(catalogue.referralReward, nullptr);
    EXPECT_EQ(catalogue.referralReward->GetRewardName(), "Friend Bonus");
    EXPECT_EQ(catalogue.referralReward->visuals, "hero_fennowy");
}

TEST(Catalogue, BakeRefusesProgressionThatStallsOrDangles) {
    const std::string progression = ReadAuthored("progression.yaml");
    // Each case breaks one rule by a single edit and names a fragment of the expected message, so
    // a bake refused for another reason does not pass. The first asks 60 medals for the first
    // reward, above the 50 that the authored road is held to.
    const struct {
        const char* why;
        std::string text;
        const char* message;
    } cases[] = {
        {"first reward too dear", Replace(progression, "unlockMedals: 4,", "unlockMedals: 60,"), "first reward"},
        {"first reward unlocks nobody",
         Replace(progression, "unlockMedals: 4, item: item_token_yssolin,", "unlockMedals: 4, item: item_coins,"),
         "unlocks no hero"},
        {"a hero out of reach",
         Replace(progression, "count: 4, unlockClass: Apothecary", "count: 1, unlockClass: Apothecary"),
         "does not unlock Maudrin"},
        {"unknown item", Replace(progression, "item: item_box_grand, count: 1}", "item: item_box_huge, count: 1}"),
         "no item item_box_huge"},
        {"guid twice", Replace(progression, "guid: road_03_coins", "guid: road_02_box"), "used twice"},
        {"zero weight", Replace(progression, "count: 30, weight: 12", "count: 30, weight: 0"), "weight"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, removed at the end of the turn whether or not the bake
        // throws.
        EditedContent content("progression.yaml", c.text);
        try {
            content.Bake();
            ADD_FAILURE() << c.why;
        } catch (const bake::CatalogueError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << c.why << ": " << error.what();
        }
    }
}

TEST(Catalogue, ClientRefusesMalformedBakes) {
    // The texts are a root that is no object, an object lacking its members, a member of the wrong
    // type and text that is no JSON. Callers see the same exception type for all four.
    for (const char* text : {"[]", "{}", R"({"client": {"items": 3}})", "not json"})
        EXPECT_THROW(client::MetaCatalogue::Parse(text), std::invalid_argument) << text;
}

TEST(Catalogue, TheMostOneMatchPaysComesFromEveryModesResultsWithItsKillBonus) {
    std::random_device random;
    const auto modes =
        std::filesystem::temp_directory_path() / ("skirlane-modes-" + std::to_string(random()) + ".json");
    // Experience is Duel's win plus kill bonus, 60 + 25 = 85, which beats Royale's 70. Medals take
    // Royale's 18 over 12, ranked points its 12 over 8, and the worst loss is -6 rather than -4.
    // Singleplayer's 500s must not count, and gameEndWaitTime, a number among objects, must not
    // upset the bake.
    std::ofstream(modes) << R"({
      "Duel": {"experienceOnWin": 60, "experienceOnLoss": 30, "experienceMaxKillBonus": 25,
               "medalsOnWin": 12, "medalsOnLoss": 6, "rankedPointsOnWin": 8, "rankedPointsOnLoss": -4},
      "Royale": {"experienceOnPlacement": [70, 50], "experienceOnPlacement6OrMore": 20,
                 "medalsOnPlacement": [18, 9], "medalsOnPlacement6OrMore": 3,
                 "rankedPointsOnPlacement": [12, 4], "rankedPointsOnPlacement6OrMore": -6},
      "Singleplayer": {"experienceOnWin": 500, "medalsOnWin": 500},
      "gameEndWaitTime": 3})";
    const auto root = boost::json::parse(bake::BakeCatalogue(bake::CatalogueSources(Authored), modes)).as_object();
    std::filesystem::remove(modes);
    // Comparing serialized text also fixes the order of the members, since a boost::json object
    // keeps insertion order.
    EXPECT_EQ(boost::json::serialize(root.at("match")),
              R"({"experience":85,"medals":18,"rankedPoints":12,"rankedPointsLoss":-6})");
    // The modes file is optional, and without it the catalogue has no "match" entry at all.
    EXPECT_FALSE(
        boost::json::parse(bake::BakeCatalogue(bake::CatalogueSources(Authored))).as_object().contains("match"));
}

} // namespace
