#include "client/assets/asset_db.h"
#include "client/assets/bot_names.h"
#include "client/assets/character_trait.h"
#include "client/assets/name_generators.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

/// The game's own baked content, loaded as the client loads it.
class AuthoredContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        client::AssetDB::SetContentFolder(SKIRLANE_BAKED_CONTENT);
        client::AssetDB::Init(true);
    }
    static void TearDownTestSuite() { client::AssetDB::Dispose(); }
};

TEST_F(AuthoredContent, EveryHeroShowsTraitsWithBadges) {
    const auto heroes = client::AssetDB::AllOf<client::CharacterDataAsset>();
    ASSERT_EQ(heroes.size(), 8u);
    std::set<std::string> used;
    for (const auto* hero : heroes) {
        const auto traits = client::TraitsOf(*hero);
        EXPECT_EQ(traits.size(), hero->uiProperties.traits.size()) << hero->Name() << " names a trait that is none";
        EXPECT_GE(traits.size(), 2u) << hero->Name();
        for (const auto* trait : traits) {
            EXPECT_FALSE(trait->GetTraitName().empty());
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::path(SKIRLANE_BAKED_CONTENT) / trait->GetTraitSprite()))
                << trait->GetTraitSprite();
            used.insert(trait->GetTraitName());
        }
        EXPECT_FALSE(hero->uiProperties.prettyName.empty()) << hero->Name();
    }
    EXPECT_EQ(used.size(), client::AssetDB::AllOf<client::CharacterTrait>().size()) << "a trait no hero has";
}

TEST_F(AuthoredContent, BotsAndRoomsDrawReadableNames) {
    engine::Random random;
    const auto bots = client::AssetDB::AllOf<client::TrainingAIMindAsset>();
    ASSERT_FALSE(bots.empty());
    for (const auto* bot : bots) {
        ASSERT_EQ(bot->pieceWords.size(), bot->namePieces.size());
        for (const auto& words : bot->pieceWords) EXPECT_FALSE(words.empty()) << bot->AssetObject().Name();
        client::ResetBotNameCaches();
        const std::string name = bot->Name({7, 1234, "Tarvick", false}, random);
        EXPECT_NE(name.find(' '), std::string::npos) << name;
        EXPECT_EQ(name.find('{'), std::string::npos) << name;
    }
    for (const auto* turret : client::AssetDB::AllOf<client::StandAndShootBotAsset>()) {
        EXPECT_FALSE(turret->pickWords.empty()) << turret->AssetObject().Name();
        EXPECT_FALSE(turret->Name({3, 9, "", true}, random).empty());
    }
    const auto rooms = client::RoomNameGenerator::Authored();
    ASSERT_TRUE(rooms);
    EXPECT_NE(rooms->GetRoomName(random).find(" of "), std::string::npos);
}

} // namespace
