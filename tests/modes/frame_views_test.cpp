#include "client/modes/combat/character_top_canvas.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "platform/engine/world.h"
#include "sim/behaviours/bomb.h"
#include "sim/game/rules/bomb_defusal.h"
#include "tests/behaviours/fixtures/effects_arena.h"
#include "tests/modes/fake_host.h"

#include <gtest/gtest.h>

namespace {

using client::CharacterTopCanvasUpdater;

/// A hero with a bomb at its feet and free input slots that the cases fill by hand, and a top canvas over it.
class TopCanvasRings : public sim::effects_testing::Arena {
protected:
    std::shared_ptr<sim::Bomb> bomb = Add(std::make_shared<sim::Bomb>("bomb"));
    std::shared_ptr<sim::PlantBomb> plant = Add(std::make_shared<sim::PlantBomb>("plant"));
    std::shared_ptr<sim::DefuseBomb> defuse = Add(std::make_shared<sim::DefuseBomb>("defuse"));
    sim::EntityRefCharacter heroRef;
    sim::EntityRefActiveObject bombRef;
    engine::World world;
    modestest::FakeHost host;
    CharacterTopCanvasUpdater* top = nullptr;
    client::EntityViewRoot* root = nullptr;

    void SetUp() override {
        Start();
        bomb->plantTimeInSeconds = kit::FP(4);
        bomb->defuseTimeInSeconds = kit::FP(2);
        Between([&] {
            heroRef = AddCharacter({kit::FP(0), kit::FP(0)})->GetRef();
            sim::ActiveObject* object = AddObject({kit::FP(3), kit::FP(0)});
            Attach(&object->_entity, bomb.get());
            bombRef = object->GetRef();
        });
        // The canvas learns its hero from the view root above it.
        engine::Object& view = world.CreateObject("Hero view");
        root = &view.AddComponent<client::EntityViewRoot>();
        root->EntityRef = heroRef;
        top = &world.CreateObject("Top canvas", &view).AddComponent<CharacterTopCanvasUpdater>();
    }
    /// Fills input slot `slot` of the hero with `input` at `progress` seconds (none: not started).
    void Hold(int slot, sim::CharacterInput* input, std::optional<int> progress, bool active = true) {
        Between([&] {
            sim::Character_Input& held = Get<sim::Character>(heroRef)->Fields.inputs[slot];
            held.active = active;
            held.template_.SetAsset(input);
            held.state = {};
            held.state.plantBomb.bomb = bombRef;
            if (progress) held.state.plantBomb.progressInSeconds = kit::FP(*progress);
        });
    }
    std::pair<std::optional<float>, std::optional<float>> Ratios() {
        std::pair<std::optional<float>, std::optional<float>> ratios;
        Between([&] { ratios = {top->BombPlantProgressRatio(), top->BombDefuseProgressRatio()}; });
        return ratios;
    }
};

TEST_P(TopCanvasRings, ShowTheFurthestPlantOrDefuseOfTheHero) {
    EXPECT_EQ(Ratios(), std::make_pair(std::optional<float>(), std::optional<float>())) << "nothing held";
    Hold(0, plant.get(), 1);
    Hold(1, plant.get(), 3);
    Hold(2, plant.get(), std::nullopt);
    Hold(3, plant.get(), 4, false);
    Hold(4, defuse.get(), std::nullopt);
    EXPECT_EQ(Ratios().first, 0.75f) << "the larger of two plants; none pending and inactive slots ignored";
    EXPECT_EQ(Ratios().second, std::nullopt) << "a defuse not started shows nothing";
    Hold(4, defuse.get(), 1);
    EXPECT_EQ(Ratios().second, 0.5f) << "measured against the defuse time";
    Between([&] { EXPECT_NE(CharacterTopCanvasUpdater::GetBombTemplate(bombRef), nullptr); });
    Between([&] { EXPECT_EQ(CharacterTopCanvasUpdater::GetBombTemplate({}), nullptr); });
    root->EntityRef = {};
    EXPECT_EQ(Ratios().first, std::nullopt) << "a canvas over no live hero shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Frames, TopCanvasRings, testing::Values(false));

class FreeForAllColours : public sim::effects_testing::Arena {};

TEST_P(FreeForAllColours, MindsOutsideTheMatchAreWhiteAndTakeNoPaletteEntry) {
    Start();
    client::DeathmatchAsset mode(std::make_shared<sim::Deathmatch>("modes/dm", "Deathmatch"));
    mode.playerColors.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    Between([&] {
        const sim::EntityRefMind first = AddCharacter({kit::FP(0), kit::FP(0)})->Fields.Mind;
        const sim::EntityRefMind second = AddCharacter({kit::FP(2), kit::FP(0)})->Fields.Mind;
        EXPECT_EQ(mode.PlayerColor({}), glm::vec4(1));
        EXPECT_EQ(mode.PlayerColor(first), mode.playerColors.colors[0]);
        EXPECT_EQ(mode.PlayerColor(second), mode.playerColors.colors[1]);
        EXPECT_EQ(mode.PlayerColor(first), mode.playerColors.colors[0]);
    });
}

INSTANTIATE_TEST_SUITE_P(Frames, FreeForAllColours, testing::Values(false));

TEST(Nameplates, TheFartherOfTwoCrossingNamesGivesWay) {
    using Place = CharacterTopCanvasUpdater::NameplatePlace;
    const auto at = [](float x, float y, float depth) { return Place{{{x, y}, {100, 20}}, depth}; };
    const struct {
        const char* what;
        std::vector<Place> plates;
        std::vector<bool> yields;
    } cases[] = {
        {"apart", {at(0, 0, 5), at(200, 0, 9)}, {false, false}},
        {"edges touch", {at(0, 0, 5), at(100, 0, 9), at(0, 20, 9)}, {false, false, false}},
        {"the farther yields, wherever it stands in the list", {at(40, 10, 9), at(0, 0, 5)}, {true, false}},
        {"equal depths: the later yields", {at(0, 0, 5), at(50, 5, 5)}, {false, true}},
        // The middle name gives way to the nearest, which leaves room for the farthest beside it.
        {"a hidden name hides nothing", {at(0, 0, 5), at(60, 0, 7), at(140, 0, 9)}, {false, true, false}},
        {"two nearer names", {at(0, 0, 5), at(150, 0, 6), at(90, 0, 9)}, {false, false, true}},
    };
    for (const auto& c : cases) {
        std::vector<bool> yields{true};
        CharacterTopCanvasUpdater::YieldingNameplates(c.plates, yields);
        EXPECT_EQ(yields, c.yields) << c.what;
    }
}

TEST(Nameplates, ANameOverTheBarOfANearerHeroGivesWay) {
    using Place = CharacterTopCanvasUpdater::NameplatePlace;
    // A plate as the canvas lays it out: the letters, and the bar 3 pixels under them.
    const auto plate = [](float x, float y, float depth) {
        const engine::Rect name{{x, y}, {80, 16}}, bar{{x - 5, y + 19}, {90, 10}};
        return Place{CharacterTopCanvasUpdater::Spanning(name, bar), depth};
    };
    const struct {
        const char* what;
        std::vector<Place> plates;
        std::vector<bool> yields;
    } cases[] = {
        // The names miss each other, but the farther hero's name lies on the nearer one's bar.
        {"a name on a nearer bar", {plate(0, 0, 5), plate(10, 22, 9)}, {false, true}},
        {"a bar on a nearer name", {plate(0, 30, 5), plate(10, 10, 9)}, {false, true}},
        {"stacked clear of each other", {plate(0, 0, 5), plate(0, 32, 9)}, {false, false}},
    };
    for (const auto& c : cases) {
        std::vector<bool> yields;
        CharacterTopCanvasUpdater::YieldingNameplates(c.plates, yields);
        EXPECT_EQ(yields, c.yields) << c.what;
    }
    const engine::Rect name{{0, 0}, {80, 16}};
    EXPECT_EQ(CharacterTopCanvasUpdater::Spanning(name, {}).size, name.size) << "a bar never laid out adds nothing";
}

} // namespace
