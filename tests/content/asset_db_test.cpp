/*
 * Exercises the client's asset database on a four-asset content folder that each test bakes for
 * itself in the temp directory. The fixture writes the folder, points the database at it and
 * installs a container factory and an override source, but leaves loading out, so a test decides
 * when `Init` runs and which overrides exist by then. The database is static state, as is the load
 * counter, so the fixture zeroes the counter before a test and disposes the database after it. The
 * tests go through lookups, load handlers, overrides, reloading and how long loaded content stays
 * alive.
 */
#include "client/assets/asset_db.h"
#include "sim/behaviours/health.h"
#include "sim/content/baked_content.h"
#include "sim/game/rules/deathmatch.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

/// Counts the loaded notifications of the containers of one class.
class CountingAsset : public client::AssetOf<sim::Deathmatch> {
public:
    using AssetOf::AssetOf;
    void Loaded() override { ++loads; }
    // Shared by every test in the process, which is why `SetUp` sets it back to zero.
    static inline int loads = 0;
};

// Sorted by GUID the assets are `a` to `d`, with ids 1 to 4. Only `a` is a deathmatch, so one full
// load adds exactly one to `CountingAsset::loads`; `b` and `c` share a name, which makes "Shared"
// ambiguous.
class AssetDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps tests in parallel processes out of each
        // other's files.
        folder_ = fs::temp_directory_path() /
                  ("skirlane-assetdb-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run may have left its folder behind.
        fs::remove_all(folder_);
        auto b = std::make_shared<sim::Health>("b", "Shared");
        auto a = std::make_shared<sim::Deathmatch>("a", "Deathmatch");
        auto c = std::make_shared<sim::OnDeath>("c", "Shared");
        // Three entries, so the override test can change index 2 and check that index 1 keeps its
        // default.
        c->cast.resize(3);
        auto d = std::make_shared<sim::Health>("d", "Sturdy");
        // Written with `b` ahead of `a`, so ids in GUID order cannot come from the order of
        // writing.
        sim::WriteBakedContent(folder_, {{b, std::nullopt},
                                         {a, boost::json::object{{"friendlyName", "Free"}}},
                                         {c, std::nullopt},
                                         {d, std::nullopt}});
        client::AssetDB::SetContentFolder(folder_);
        client::AssetDB::RegisterContainer("Deathmatch", [](std::shared_ptr<kit::Asset> asset) {
            return std::make_unique<CountingAsset>(std::move(asset));
        });
        // Reads `overrides_` when called, not now, so a test may still fill the field before
        // `Init` or between two calls of it.
        client::AssetDB::SetOverrideSource([this] { return overrides_; });
        CountingAsset::loads = 0;
    }
    void TearDown() override {
        client::AssetDB::Dispose();
        // The source captured `this`, and the fixture is destroyed right after the test.
        client::AssetDB::SetOverrideSource(nullptr);
        fs::remove_all(folder_);
    }

    fs::path folder_;
    std::optional<std::map<std::string, std::string>> overrides_;
};

TEST_F(AssetDatabase, GivesIdsInGuidOrder) {
    client::AssetDB::Init();
    const auto all = client::AssetDB::All();
    // Four assets make five entries: slot 0 stays null and ids start at 1.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], nullptr);
    for (auto [guid, id] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}) {
        ASSERT_NE(client::AssetDB::FindAsset(guid), nullptr) << guid;
        EXPECT_EQ(client::AssetDB::FindAsset(guid)->AssetObject().Id(), id) << guid;
        EXPECT_EQ(client::AssetDB::FindAsset(id), client::AssetDB::FindAsset(guid)) << guid;
    }
    // Zero, a negative id and 5, one past the last asset, are all answered with null.
    for (std::int32_t id : {0, -1, 5}) EXPECT_EQ(client::AssetDB::FindAsset(id), nullptr) << id;
    EXPECT_EQ(client::AssetDB::FindAsset(""), nullptr);
    EXPECT_EQ(client::AssetDB::FindAsset("zz"), nullptr);

    // Containers of other classes are not found as this one.
    EXPECT_EQ(client::AssetDB::FindAsset<CountingAsset>("b"), nullptr);
    ASSERT_EQ(client::AssetDB::AllOf<CountingAsset>().size(), 1u);
    auto* mode = client::AssetDB::AllOf<CountingAsset>()[0];
    EXPECT_EQ(mode->ClientJson().at("friendlyName"), "Free");
    EXPECT_EQ(client::AssetDB::ClientData<CountingAsset>(&mode->Settings()), mode);
    EXPECT_EQ(client::AssetDB::FindAsset<CountingAsset>(&mode->Settings()), mode);
    EXPECT_EQ(client::AssetDB::FindAsset<CountingAsset>(static_cast<const kit::Asset*>(nullptr)), nullptr);
    // Its type fits, but it was built here and belongs to no load, so having the right class is
    // not enough to be found.
    const sim::Deathmatch stray("zz", "Stray");
    EXPECT_EQ(client::AssetDB::FindAsset<CountingAsset>(&stray), nullptr) << "an asset the database never loaded";
    EXPECT_EQ(client::AssetDB::ClientData<CountingAsset>(sim::Link<sim::GameRulesData>{std::string("a")}), mode);
    EXPECT_EQ(CountingAsset::loads, 1);
    // The simulation resolves its references through the database's registry.
    ASSERT_NE(kit::AssetRegistry::Active(), nullptr);
    EXPECT_EQ(kit::AssetRegistry::Active()->ById(1), &mode->Settings());
}

TEST_F(AssetDatabase, LoadHandlersSeeEveryContainerBeforeItIsNotifiedUntilDropped) {
    std::vector<std::string> seen;
    // Starts at -1 so that a handler that never ran cannot pass for one that saw zero loads.
    int loadsSeen = -1;
    auto handle = client::AssetDB::OnAssetLoad([&](std::vector<client::AssetBase*>& containers) {
        for (const auto* container : containers) seen.push_back(container->AssetObject().Guid());
        loadsSeen = CountingAsset::loads;
    });
    client::AssetDB::Init();
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(loadsSeen, 0);
    // Dropping the handle is what unregisters the handler; the forced load below would otherwise
    // fill `seen` again.
    handle.reset();
    seen.clear();
    client::AssetDB::Init(true);
    EXPECT_TRUE(seen.empty());
}

TEST_F(AssetDatabase, LoadsAResourceByItsFolderAndTheNameOfOneAsset) {
    EXPECT_EQ(client::AssetDB::LoadResource("DB/Sturdy"), nullptr) << "while unloaded";
    client::AssetDB::Init();
    EXPECT_EQ(client::AssetDB::LoadResource("DB/Sturdy"), client::AssetDB::FindAsset("d"));
    // In turn: a name two assets share, an unknown name, a wrong folder, and paths lacking a name,
    // a slash or both.
    for (const char* path : {"DB/Shared", "DB/Nobody", "Other/Sturdy", "DB/", "DB", "DBSturdy", ""})
        EXPECT_EQ(client::AssetDB::LoadResource(path), nullptr) << path;
}

TEST_F(AssetDatabase, OverridesSingleFieldsByNameOrGuid) {
    // Keys read as asset name or GUID, then `Settings`, then the path to a field, with list
    // entries given by index. The last five go wrong in one part each: an unknown asset, an
    // unknown field, a path that runs on past a plain value (twice), and text that is no number.
    // None of them may stop the valid ones from applying.
    overrides_ = std::map<std::string, std::string>{
        {"Sturdy.Settings.max", "1.5"},
        {"Deathmatch.Settings.playToScore", "25"},
        // Two assets are called "Shared": the name is refused, the GUID works.
        {"Shared.Settings.max", "7"},
        {"c.Settings.cast.2.castTarget", "LookupCaster"},
        {"Nobody.Settings.max", "3"},
        {"Sturdy.Settings.maxx", "3"},
        {"Sturdy.Settings.max.2", "3"},
        {"Deathmatch.Settings.playToScore.x", "3"},
        {"Deathmatch.Settings.respawnTime", "soon"},
    };
    client::AssetDB::Init();
    EXPECT_EQ(client::AssetDB::FindAsset<client::AssetBase>("d")->AssetObject().Id(), 4);
    EXPECT_EQ(dynamic_cast<sim::Health&>(client::AssetDB::FindAsset("d")->AssetObject()).max, kit::FP::Parse("1.5"));
    auto& mode = dynamic_cast<sim::Deathmatch&>(client::AssetDB::FindAsset("a")->AssetObject());
    EXPECT_EQ(mode.playToScore, 25);
    EXPECT_EQ(mode.respawnTime, kit::FP(2)) << "a value that does not fit is skipped";
    // Still the default, because the override with 7 went to the ambiguous name.
    EXPECT_EQ(dynamic_cast<sim::Health&>(client::AssetDB::FindAsset("b")->AssetObject()).max, kit::FP::Zero);
    const auto& onDeath = dynamic_cast<sim::OnDeath&>(client::AssetDB::FindAsset("c")->AssetObject());
    EXPECT_EQ(onDeath.cast[2].castTarget, sim::Caster::Where::LookupCaster);
    EXPECT_EQ(onDeath.cast[1].castTarget, sim::Caster::Where::Here);
}

TEST_F(AssetDatabase, InitAgainAppliesNewOverridesWithoutReloading) {
    client::AssetDB::Init();
    auto* before = client::AssetDB::FindAsset("a");
    overrides_ = std::map<std::string, std::string>{{"a.Settings.playToScore", "9"}};
    client::AssetDB::Init();
    // The same container object is kept, so pointers taken before a plain `Init` stay good while
    // its settings change in place.
    EXPECT_EQ(client::AssetDB::FindAsset("a"), before);
    EXPECT_EQ(dynamic_cast<sim::Deathmatch&>(before->AssetObject()).playToScore, 9);
    EXPECT_EQ(CountingAsset::loads, 1);
    client::AssetDB::Init(true);
    EXPECT_EQ(CountingAsset::loads, 2);
}

TEST_F(AssetDatabase, DisposeEmptiesIt) {
    client::AssetDB::Init();
    client::AssetDB::Dispose();
    EXPECT_FALSE(client::AssetDB::Loaded());
    EXPECT_TRUE(client::AssetDB::All().empty());
    EXPECT_EQ(client::AssetDB::FindAsset("a"), nullptr);
}

// A match holds the registry it started with; loading the database anew or disposing it leaves that content
// readable until the match lets go of it.
TEST_F(AssetDatabase, AHeldRegistryOutlivesAReloadAndADispose) {
    client::AssetDB::Init();
    std::shared_ptr<kit::AssetRegistry> held = client::AssetDB::Registry();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held.get(), &client::AssetDB::Content()->Registry());
    client::AssetDB::Init(true);
    // Comparing addresses is sound here because `held` keeps the old registry allocated, so the
    // new one cannot reuse its place.
    EXPECT_NE(client::AssetDB::Registry(), held) << "the new load has its own registry";
    client::AssetDB::Dispose();
    EXPECT_EQ(client::AssetDB::Registry(), nullptr);
    // The registry counts the four assets alone, without the null slot that `All` includes.
    ASSERT_EQ(held->Count(), 4u);
    const auto* rules = held->FindByGuid<sim::Deathmatch>("a");
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->Name(), "Deathmatch");
}

} // namespace
