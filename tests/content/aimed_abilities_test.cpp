// The heroes' aimed abilities that throw or place something, played with a finger on the real content: the ability
// waits while the finger is down and aims, and casts along the pull once the finger lifts.

#include "client/match/controls/touch_input.h"
#include "client/match/local_player_queries.h"
#include "client/match/sim_runner.h"
#include "platform/kit/assets/asset_registry.h"
#include "sim/state/frame.h"
#include "tests/match/local_match_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using match_test::LocalMatch;

struct Cast {
    std::string hero;
    int slot;
    /// The finger lifts after aiming; otherwise it stays down until the ability goes on by itself.
    bool lift = true;
};

/// The verified frame, made current so that look-ups read it.
sim::Frame& Verified() {
    sim::Frame* frame = client::SimRunner::Default()->Verified();
    sim::Frame::Current = frame;
    return *frame;
}

/// The live objects that the hero's own effects spawned.
std::vector<sim::ActiveObject*> ObjectsOf(const std::string& hero) {
    std::vector<sim::ActiveObject*> found;
    auto objects = Verified().GetAllActiveObjects();
    while (objects.Next()) {
        const kit::Asset* effect = kit::AssetRegistry::Active()->ById(objects.Current->Fields.Template._id);
        if (effect != nullptr && effect->Guid().starts_with("effect/" + hero + "/")) found.push_back(objects.Current);
    }
    return found;
}

using Key = std::pair<std::int32_t, std::int32_t>;

Key KeyOf(const sim::ActiveObject* object) {
    return {object->_entity._ref._index, object->_entity._ref._version};
}

std::set<Key> RefsOf(const std::vector<sim::ActiveObject*>& objects) {
    std::set<Key> refs;
    for (const sim::ActiveObject* object : objects) refs.insert(KeyOf(object));
    return refs;
}

/// The local hero in the verified frame.
sim::Character* Hero() {
    Verified();
    return client::LocalPlayerQueries::LocalCharacter();
}

void Finger(LocalMatch& match, engine::TouchPhase phase, glm::vec2 at) {
    match.world->GetInput().Push(engine::TouchEvent{7, phase, at});
}

class AimedAbility : public ::testing::TestWithParam<Cast> {};

TEST_P(AimedAbility, WaitsWhileTheFingerAimsAndCastsAlongThePull) {
    client::LocalMatchOptions options;
    options.hero = GetParam().hero;
    options.phone = true;
    options.bots = 0;
    LocalMatch match(options);
    ASSERT_TRUE(match.UntilHeroStands());
    match.Frame();
    auto* touch = client::TouchInput::Instance();
    ASSERT_NE(touch, nullptr);
    const auto& button = touch->Buttons()[static_cast<std::size_t>(GetParam().slot)];
    ASSERT_TRUE(button.active);

    // Pull across the hero's facing, so that a cast along the facing cannot pass for an aimed one.
    const kit::FPVector2 facing = Hero()->Transform2D.Forward();
    glm::vec2 pull{-1, 0};
    for (glm::vec2 screen : {glm::vec2{-1, 0}, glm::vec2{0, 1}, glm::vec2{1, 0}, glm::vec2{0, -1}}) {
        const glm::vec2 world = touch->WorldCoordinates(screen);
        const glm::vec2 best = touch->WorldCoordinates(pull);
        const auto across = [&](glm::vec2 w) { return std::abs(w.x * facing.X.AsFloat() + w.y * facing.Y.AsFloat()); };
        if (across(world) < across(best) - 0.01f) pull = screen;
    }
    const glm::vec2 aim = glm::normalize(touch->WorldCoordinates(pull));

    const std::set<Key> before = RefsOf(ObjectsOf(GetParam().hero));
    const glm::vec2 centre = button.rectTransform.Centre();
    Finger(match, engine::TouchPhase::Began, centre);
    match.Frame();
    Finger(match, engine::TouchPhase::Moved, centre + pull * 200.0f);
    match.Frames(40);
    const sim::AbilityState& held = Hero()->Fields.Abilities[static_cast<std::size_t>(GetParam().slot)];
    EXPECT_TRUE(held.ChargeTimeInSeconds.HasValue()) << "the run waits while the finger is down";
    EXPECT_EQ(RefsOf(ObjectsOf(GetParam().hero)), before) << "nothing is cast while aiming";

    if (GetParam().lift) Finger(match, engine::TouchPhase::Ended, centre + pull * 200.0f);
    std::vector<sim::ActiveObject*> cast;
    for (int frame = 0; frame < (GetParam().lift ? 30 : 180) && cast.empty(); ++frame) {
        match.Frame();
        for (sim::ActiveObject* object : ObjectsOf(GetParam().hero))
            if (!before.contains(KeyOf(object))) cast.push_back(object);
    }
    ASSERT_FALSE(cast.empty()) << (GetParam().lift ? "the release casts" : "a held button does not block for ever");
    const kit::FPVector2 hero = Hero()->Transform2D.Position;
    int placed = 0;
    for (const sim::ActiveObject* object : cast) {
        const kit::FPVector2 offset = object->Transform2D.Position - hero;
        const glm::vec2 d{offset.X.AsFloat(), offset.Y.AsFloat()};
        if (glm::length(d) < 0.3f) continue;
        ++placed;
        EXPECT_GT(glm::dot(glm::normalize(d), aim), 0.85f) << "the cast goes out along the pull";
    }
    EXPECT_GT(placed, 0) << "the cast placed something away from the hero";
}

INSTANTIATE_TEST_SUITE_P(EveryHero, AimedAbility,
                         ::testing::Values(Cast{"tarvick", 1}, Cast{"tarvick", 2}, Cast{"fennowy", 1},
                                           Cast{"fennowy", 2}, Cast{"krundle", 1}, Cast{"maudrin", 1},
                                           Cast{"maudrin", 2}, Cast{"oolmara", 0}, Cast{"oolmara", 1},
                                           Cast{"oolmara", 2}, Cast{"pemmet", 1}, Cast{"pemmet", 2}, Cast{"sivrel", 1},
                                           Cast{"sivrel", 2}, Cast{"yssolin", 1}, Cast{"yssolin", 2},
                                           Cast{"yssolin", 3}, Cast{"tarvick", 2, false}, Cast{"pemmet", 1, false}),
                         [](const ::testing::TestParamInfo<Cast>& info) {
                             return info.param.hero + "_" + std::to_string(info.param.slot) +
                                    (info.param.lift ? "" : "_held");
                         });

} // namespace
