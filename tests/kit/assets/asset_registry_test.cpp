/*
 * Tests a registry that numbers shared assets from 1 in the order they are added and finds them by
 * that number or by GUID. A lookup that finds nothing gives null, while a typed lookup that finds
 * an asset of another class throws. Weak handles are made from a registry and an id, and must read
 * as missing once the asset is gone.
 */
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/assets/weak_asset.h"
#include "platform/kit/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

class Hero final : public Asset {
public:
    using Asset::Asset;
};
class Ability final : public Asset {
public:
    using Asset::Asset;
};

TEST(AssetRegistry, GivesIdsInOrderAndFindsByIdAndGuid) {
    AssetRegistry registry;
    EXPECT_EQ(registry.Add(std::make_shared<Hero>("guid-hero")), 1);
    EXPECT_EQ(registry.Add(std::make_shared<Ability>("guid-ability")), 2);
    EXPECT_EQ(registry.ById(2)->Guid(), "guid-ability");
    EXPECT_EQ(registry.ByGuid("guid-hero")->Id(), 1);
    EXPECT_EQ(registry.ById(0), nullptr);
    EXPECT_EQ(registry.ById(3), nullptr);
    EXPECT_EQ(registry.ById(-1), nullptr);
    EXPECT_NE(registry.Find<Hero>(1), nullptr);
    EXPECT_EQ(registry.ById(1)->ClassName(), "Hero");
}

TEST(AssetRegistry, ReportsUnknownGuidsAndWrongTypes) {
    AssetRegistry registry;
    registry.Add(std::make_shared<Hero>("h"));
    std::vector<std::string> errors;
    ScopedLogSink sink([&errors](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    EXPECT_EQ(registry.ByGuid("missing"), nullptr);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(registry.ByGuid(""), nullptr) << "no GUID names nothing, silently";
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_THROW((void)registry.Find<Ability>(1), AssetTypeError);
    EXPECT_THROW((void)registry.FindByGuid<Ability>("h"), AssetTypeError);
}

TEST(AssetRegistry, RefusesNullDuplicateAndForeignAssets) {
    AssetRegistry registry;
    auto hero = std::make_shared<Hero>("h");
    registry.Add(hero);
    EXPECT_THROW(registry.Add(nullptr), std::invalid_argument);
    EXPECT_THROW(registry.Add(hero), std::invalid_argument);
    EXPECT_THROW(registry.Add(std::make_shared<Hero>("h")), std::invalid_argument);
    AssetRegistry other;
    // The other registry is empty, so no GUID clashes there: hero is refused because it was
    // already added to the first one.
    EXPECT_THROW(other.Add(hero), std::invalid_argument);
}

TEST(AssetRegistry, StopsBeingActiveWhenDestroyed) {
    {
        AssetRegistry registry;
        registry.Activate();
        EXPECT_EQ(AssetRegistry::Active(), &registry);
    }
    EXPECT_EQ(AssetRegistry::Active(), nullptr);
}

TEST(WeakAsset, ReadsAsMissingOnceItsAssetIsGone) {
    WeakAsset<Hero> handle;
    WeakAsset<Ability> wrongType;
    {
        // The registry gets the only shared pointer to the hero, so the end of this block frees
        // the asset while the handles declared outside live on.
        AssetRegistry registry;
        registry.Add(std::make_shared<Hero>("h"));
        handle = WeakAsset<Hero>(registry, 1);
        wrongType = WeakAsset<Ability>(registry, 1);
        EXPECT_NE(handle.Lock(), nullptr);
        // A handle of the wrong type gives null, where Find and FindByGuid throw.
        EXPECT_EQ(wrongType.Lock(), nullptr);
    }
    EXPECT_TRUE(handle.Expired());
    EXPECT_EQ(handle.Lock(), nullptr);
}

} // namespace
} // namespace kit
