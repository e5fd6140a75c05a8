// A crowded last-team-standing match on Harbour, every hero a juggler who spins her ring of plates whenever a shot
// comes: the pairs that the frame keeps for the first-contact test stay within its table, and the rings that fling
// shots back still meet every shot that can be flung.

#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/log.h"
#include "platform/kit/physics/physics_settings.h"
#include "sim/behaviours/reflection.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/characters/character.h"
#include "sim/game/characters/character_data.h"
#include "sim/state/frame.h"
#include "sim/state/simulation_config.h"
#include "tests/content/hero_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* ShotReflectable = "behaviour/reflectable";

std::string Describe(const sim::Object& side) {
    if (side.IsStatic()) return "map collider " + std::to_string(side.StaticColliderIdx());
    sim::Entity* entity = side.GetEntity();
    if (entity == nullptr) return "a removed entity";
    if (auto* object = sim::CastTo<sim::ActiveObject>(entity)) {
        const kit::Asset* effect = kit::AssetRegistry::Active()->ById(object->Fields.Template._id);
        return effect != nullptr ? effect->Guid() : "an active object";
    }
    if (auto* hero = sim::CastTo<sim::Character>(entity)) return sim::CharacterOps::Template(hero)->Name();
    return sim::KindName(entity->Type());
}

/// The kept pairs of the frame, counted by what meets what.
std::string KeptPairs(const sim::globals_& g) {
    std::map<std::string, int> kinds;
    for (int i = 0; i < g.CollisionsInPreviousFrameCount; ++i)
        ++kinds[Describe(g.CollisionsInPreviousFrame[i].EntityA) + " with " +
                Describe(g.CollisionsInPreviousFrame[i].EntityB)];
    std::ostringstream out;
    for (const auto& [pair, n] : kinds) out << "\n  " << n << " x " << pair;
    return out.str();
}

class CrowdedContacts : public ::testing::TestWithParam<int> {};

// The seeds where a field of jugglers once filled the table: each ring met its own juggler, the others' rings, the
// revive points and the walls, and every such pair took a slot though nothing but a shot is ever flung.
TEST_P(CrowdedContacts, AFieldOfRingsLeavesRoomInTheTableOfFirstContacts) {
    int overflows = 0;
    kit::ScopedLogSink sink([&](kit::LogLevel level, std::string_view line) {
        if (level == kit::LogLevel::Warning && line == "Exceeded the maximum collision buffer space for frame")
            ++overflows;
    });
    hero_match::HeroMatch match({"LastTeamStanding", "Harbour", "Fennowy", 11, GetParam(), false, true});
    int most = 0;
    int mostRings = 0;
    std::string fullest;
    for (int tick = 0; tick < 15 * 60 * 60 && !match.Result().ended; ++tick) {
        match.Tick();
        sim::Frame::Current = &match.Frame();
        const sim::globals_& g = *match.Frame().Global();
        if (g.CollisionsInPreviousFrameCount > most) {
            most = g.CollisionsInPreviousFrameCount;
            fullest = "at tick " + std::to_string(tick) + ":" + KeptPairs(g);
        }
        int rings = 0;
        auto objects = match.Frame().GetAllActiveObjects();
        while (objects.Next()) {
            const kit::Asset* effect = kit::AssetRegistry::Active()->ById(objects.Current->Fields.Template._id);
            if (effect != nullptr && effect->Guid() == "effect/fennowy/plates") ++rings;
        }
        mostRings = std::max(mostRings, rings);
    }
    EXPECT_GE(mostRings, 4) << "the jugglers crowded with their rings up";
    EXPECT_LT(most, sim::globals_::CollisionsInPreviousFrameSize) << "the fullest table, " << fullest;
    EXPECT_EQ(overflows, 0);
}

INSTANTIATE_TEST_SUITE_P(Harbour, CrowdedContacts, ::testing::Values(18, 20, 27, 38));

bool Carries(const sim::SpawnObject& effect, auto is) {
    return std::any_of(effect.components.begin(), effect.components.end(), [&](const sim::BehaviorTemplateLink& link) {
        return link.Guid && is(*link.Guid, hero_match::Content().Find<sim::BehaviorTemplate>(*link.Guid));
    });
}

TEST(CrowdedContacts, EveryRingThatFlingsShotsMeetsEveryShotThatCanBeFlung) {
    const auto configs = hero_match::Content().AllOf<sim::SimulationConfig>();
    ASSERT_FALSE(configs.empty());
    ASSERT_TRUE(configs.front()->Physics);
    kit::CollisionLayerMatrix layers;
    const std::vector<std::int32_t>& matrix = configs.front()->Physics->LayerMatrix;
    for (std::size_t i = 0; i < matrix.size() && i < layers.Masks.size(); ++i)
        layers.Masks[i] = static_cast<std::uint32_t>(matrix[i]);

    std::vector<const sim::SpawnObject*> rings;
    std::vector<const sim::SpawnObject*> shots;
    for (const sim::SpawnObject* effect : hero_match::Content().AllOf<sim::SpawnObject>()) {
        if (Carries(*effect, [](const std::string&, sim::BehaviorTemplate* b) {
                return dynamic_cast<sim::ReflectProjectiles*>(b) != nullptr;
            }))
            rings.push_back(effect);
        if (Carries(*effect, [](const std::string& guid, sim::BehaviorTemplate*) { return guid == ShotReflectable; }))
            shots.push_back(effect);
    }
    ASSERT_GE(rings.size(), 2u);
    ASSERT_GE(shots.size(), 5u);
    for (const sim::SpawnObject* ring : rings)
        for (const sim::SpawnObject* shot : shots)
            EXPECT_TRUE(
                layers.Touch(ring->autoPopulatedByClient.collisionLayer, shot->autoPopulatedByClient.collisionLayer))
                << ring->Guid() << " on layer " << ring->autoPopulatedByClient.collisionLayer << " misses "
                << shot->Guid() << " on layer " << shot->autoPopulatedByClient.collisionLayer;
}

} // namespace
