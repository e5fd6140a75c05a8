#include "client/match/aim/ability_indicator_factory.h"
#include "client/match/aim/grenade_ability_indicator.h"
#include "client/match/aim/local_ability_indicator.h"
#include "client/match/local_player_queries.h"
#include "client/match/views/character_manager.h"
#include "platform/engine/world.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/game/abilities/ability_data.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

/// The baked arena with a hero standing, from which the previews of any hero's abilities are made.
class AimPreviewSizes : public match_test::StandingHeroTest {
protected:
    /// The preview of the ability's entry state, started by the local hero's view; null when either is missing.
    client::LocalAbilityIndicator* Preview(const std::string& abilityGuid) const {
        kit::AssetRegistry* registry = kit::AssetRegistry::Active();
        const auto* ability = dynamic_cast<const sim::AbilityData*>(registry->ByGuid(abilityGuid));
        if (ability == nullptr || !ability->behavior.Guid) return nullptr;
        const kit::Asset* entry = registry->ByGuid(*ability->behavior.Guid);
        engine::Object* heroView = client::LocalPlayerQueries::LocalPlayerViewObject();
        auto* owner = heroView != nullptr ? heroView->GetComponent<client::CharacterManager>() : nullptr;
        if (entry == nullptr || owner == nullptr) return nullptr;
        const std::string view = client::AbilityIndicatorFactory::ViewOfState(entry->Id());
        client::LocalAbilityIndicator* preview =
            client::AbilityIndicatorFactory::Create(*match->world, view, ability->Id());
        if (preview != nullptr) preview->InitializeIndicator(match->Hero(), *owner, entry->Id());
        return preview;
    }

    /// The world radius of a part drawn one metre wide at scale 1: its world scale across the ground.
    static float GroundRadius(const client::LocalAbilityIndicator& preview, const std::string& part) {
        for (const engine::Object* child : preview.GetObject().Children())
            if (child->Name() == part) return glm::length(glm::vec3(child->WorldMatrix()[0]));
        return 0;
    }
};

TEST_F(AimPreviewSizes, AreasAndSwingsSpanWhatTheAbilitySpawns) {
    const struct {
        const char* ability;
        const char* part;
        float radius;
    } cases[] = {
        {"ability/maudrin/clean-vapour", "Marker", 2.5f},    // the cloud's collider, not the authored 2
        {"ability/tarvick/answering-guard", "Marker", 1.2f}, // its disc comes from a behaviour: the authored reach
        {"ability/tarvick/crosscut", "Fan", 2.2f},           // spawned 1.2 out, 1 m of box beyond
        {"ability/tarvick/crosscut", "Edge", 2.2f},          // the rim lies at the fan's edge
        {"ability/maudrin/leech-ladle", "Fan", 2.0f},
    };
    for (const auto& row : cases) {
        client::LocalAbilityIndicator* preview = Preview(row.ability);
        ASSERT_NE(preview, nullptr) << row.ability;
        EXPECT_NEAR(GroundRadius(*preview, row.part), row.radius, 1e-3) << row.ability << " " << row.part;
        preview->IndicatorComplete(match->Hero(), 0);
    }
}

TEST_F(AimPreviewSizes, ALobOverWallsIsNeverCutShortAndItsRingSpansItsBurst) {
    using Grenade = client::GrenadeAbilityIndicator;
    constexpr float drawnRing = 0.7f; // the arc view's landing ring at scale 1
    const struct {
        const char* ability;
        Grenade::State shown;
        float ring;
    } cases[] = {
        {"ability/maudrin/lobbed-flask", Grenade::State::ShowingShort, 2.0f}, // a trigger that bursts 2 m wide
        {"ability/pemmet/burr-pot", Grenade::State::ShowingLong, 1.8f},       // walls stop it; it bursts once landed
        {"ability/yssolin/lantern-toss", Grenade::State::ShowingLong, 0.7f},  // bursts into nothing: the drawn ring
    };
    for (const auto& row : cases) {
        auto* lob = dynamic_cast<Grenade*>(Preview(row.ability));
        ASSERT_NE(lob, nullptr) << row.ability;
        EXPECT_EQ(lob->GrenadeState(), row.shown) << row.ability << ": while it is aimed";
        EXPECT_NEAR(GroundRadius(*lob, "Marker") * drawnRing, row.ring, 1e-3) << row.ability;
        lob->DestroyIndicator();
    }
}

} // namespace
