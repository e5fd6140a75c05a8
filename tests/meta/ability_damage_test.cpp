#include "client/assets/asset_db.h"
#include "client/meta/heroes/ability_damage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

/// The baked content of the build, loaded into the client asset database for one test.
struct BakedAbilities : ::testing::Test {
    void SetUp() override {
        client::AssetDB::SetContentFolder(SKIRLANE_BAKED_CONTENT);
        client::AssetDB::Init(true);
        ASSERT_NE(client::AssetDB::Content(), nullptr);
    }
    void TearDown() override { client::AssetDB::Dispose(); }
};

// The line follows the ability to what its shots and swings carry: a spawned needle's hit, a swing's hit, a dart's
// hit and the burn it leaves. A lunge that hits nobody has no line, and an unknown ability none either.
TEST_F(BakedAbilities, TheDamageLineReadsWhatTheAbilitysHitsDeal) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ability/tarvick/drawn-needle", "20"},   {"ability/tarvick/crosscut", "22"},
        {"ability/sivrel/nettle-dart", "9, 6/s"}, {"ability/tarvick/longstep", ""},
        {"ability/nobody/nothing", ""},
    };
    for (const auto& [ability, line] : cases)
        EXPECT_EQ(client::AbilityDamageText(*client::AssetDB::Content(), ability), line) << ability;
}

} // namespace
