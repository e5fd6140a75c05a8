// The one-way gates of the arenas, played with a finger: a hero walking across a gate gets through one way and is
// stopped the other, and a needle thrown across it does the same.

#include "client/match/controls/touch_input.h"
#include "platform/kit/assets/asset_registry.h"
#include "platform/kit/fp_math.h"
#include "sim/behaviours/contact_filters.h"
#include "sim/game/characters/character.h"
#include "sim/state/frame.h"
#include "tests/content/local_hero.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using local_hero::Flat;
using local_hero::Hero;
using local_hero::PullFor;
using local_hero::Verified;
using match_test::LocalMatch;

constexpr const char* GateAsset = "furniture/gate";

/// A gate as a walker meets it: its centre, the way across its bar, and the way its rule lets things through.
struct Gate {
    glm::vec2 centre;
    glm::vec2 across;
    glm::vec2 through;
};

std::vector<Gate> GatesOf(const kit::Map& map) {
    const auto* rule = kit::AssetRegistry::Active()->FindByGuid<sim::DirectionCollisionOverrides>(GateAsset);
    EXPECT_NE(rule, nullptr) << GateAsset << " is no one-way rule";
    std::vector<Gate> gates;
    for (const auto& s : map.StaticColliders) {
        if (s.AssetGuid != GateAsset || rule == nullptr) continue;
        const kit::StaticCollider2D& c = s.Collider;
        EXPECT_EQ(c.Shape.Type, kit::ShapeType::Box) << s.Name;
        // Things pass when they move along the rule's direction turned with the collider (and touch it when they
        // move against it).
        const glm::vec2 through =
            glm::normalize(Flat(kit::FPMath::Rotate(rule->onlyCollideWithThingsFromThisRelativeDirection, c.Rotation)));
        const bool thinAcrossX = c.Shape.Extents.X < c.Shape.Extents.Y;
        const glm::vec2 across = Flat(kit::FPMath::Rotate(thinAcrossX ? kit::FPVector2{kit::FP::One, kit::FP::Zero}
                                                                      : kit::FPVector2{kit::FP::Zero, kit::FP::One},
                                                          c.Rotation));
        gates.push_back({Flat(c.Position), glm::normalize(across), through});
    }
    return gates;
}

void Finger(LocalMatch& match, int id, engine::TouchPhase phase, glm::vec2 at) {
    match.world->GetInput().Push(engine::TouchEvent{id, phase, at});
}

/// Puts the hero down, standing still, `distance` before the gate's centre on the way `heading`.
void StandBefore(LocalMatch& match, const Gate& gate, glm::vec2 heading, float distance) {
    // Long enough for the needle to be ready again.
    match.Frames(100);
    const glm::vec2 at = gate.centre - heading * distance;
    sim::Character* hero = Hero();
    hero->Transform2D.Position = {kit::FP::FromDouble(at.x), kit::FP::FromDouble(at.y)};
    hero->DynamicBody.Velocity = kit::FPVector2::Zero;
    match.Frame();
}

/// How far past the gate's centre the hero gets walking at it along `heading` for a second and a half.
float WalkAcross(LocalMatch& match, const Gate& gate, glm::vec2 heading) {
    StandBefore(match, gate, heading, 3);
    const glm::vec2 pad = client::TouchInput::Instance()->TouchableArea().Centre();
    const glm::vec2 pull = PullFor(heading) * 60.0f;
    Finger(match, 0, engine::TouchPhase::Began, pad);
    match.Frame();
    Finger(match, 0, engine::TouchPhase::Moved, pad + pull);
    match.Frames(90);
    const float reached = glm::dot(Flat(Hero()->Transform2D.Position) - gate.centre, heading);
    Finger(match, 0, engine::TouchPhase::Ended, pad + pull);
    match.Frames(5);
    return reached;
}

/// How far past the gate's centre a needle thrown at it along `heading` gets; nullopt when none was thrown.
std::optional<float> ThrowAcross(LocalMatch& match, const Gate& gate, glm::vec2 heading) {
    StandBefore(match, gate, heading, 3);
    auto* touch = client::TouchInput::Instance();
    const glm::vec2 button = touch->Buttons()[1].rectTransform.Centre();
    const glm::vec2 pull = PullFor(heading) * 200.0f;
    Finger(match, 1, engine::TouchPhase::Began, button);
    match.Frame();
    Finger(match, 1, engine::TouchPhase::Moved, button + pull);
    match.Frames(3);
    Finger(match, 1, engine::TouchPhase::Ended, button + pull);
    std::optional<float> furthest;
    for (int frame = 0; frame < 90; ++frame) {
        match.Frame();
        auto objects = Verified().GetAllActiveObjects();
        while (objects.Next()) {
            const kit::Asset* effect = kit::AssetRegistry::Active()->ById(objects.Current->Fields.Template._id);
            if (effect == nullptr || effect->Guid() != "effect/tarvick/drawn-needle") continue;
            const float past = glm::dot(Flat(objects.Current->Transform2D.Position) - gate.centre, heading);
            furthest = std::max(furthest.value_or(past), past);
        }
    }
    return furthest;
}

class OneWayGates : public ::testing::TestWithParam<std::string> {};

TEST_P(OneWayGates, LetHeroesAndShotsThroughOneWayOnly) {
    client::LocalMatchOptions options;
    options.hero = "tarvick";
    options.map = GetParam();
    options.phone = true;
    options.bots = 0;
    LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    const kit::Map* map = Verified().Map();
    ASSERT_NE(map, nullptr);
    const std::vector<Gate> gates = GatesOf(*map);
    ASSERT_FALSE(gates.empty()) << GetParam() << " has no one-way gate";

    for (const Gate& gate : gates) {
        SCOPED_TRACE("the gate at (" + std::to_string(gate.centre.x) + ", " + std::to_string(gate.centre.y) + ")");
        // Crossing the bar both ways: the one along the rule's way is open, the other shut.
        for (const glm::vec2 heading : {gate.across, -gate.across}) {
            const bool withTheGate = glm::dot(heading, gate.through) > 0.5f;
            const char* way = withTheGate ? "walking the open way" : "walking the shut way";
            const float walked = WalkAcross(match, gate, heading);
            // A body wholly past the bar (half a metre thick, the hero's radius half a metre) or held at its face.
            if (withTheGate)
                EXPECT_GT(walked, 1.5f) << way;
            else
                EXPECT_LT(walked, -0.6f) << way;

            const std::optional<float> thrown = ThrowAcross(match, gate, heading);
            ASSERT_TRUE(thrown.has_value())
                << "no needle was thrown " << (withTheGate ? "the open way" : "the shut way");
            if (withTheGate)
                EXPECT_GT(*thrown, 3.0f) << "a needle thrown the open way flies on";
            else
                EXPECT_LT(*thrown, 0.0f) << "a needle thrown the shut way breaks on the gate";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryArenaWithGates, OneWayGates, ::testing::Values("harbour", "orchard", "quarry"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

} // namespace
