/*
 * Checks what the widgets over a hero show for a given state: bomb progress ratios, free-for-all
 * colours, and which of two crossing nameplates gives way. The ring and colour cases use a
 * simulation arena and touch its state inside Between, while the nameplate cases need no
 * simulation. Crossing is tested first as a bare function over rectangles and depths, then through
 * a laid-out world with a camera, where the outcome is read from the alpha of widget groups after
 * enough frames have run.
 */
#include "client/modes/combat/character_top_canvas.h"
#include "client/modes/combat/health_bar.h"
#include "client/modes/rules/deathmatch_asset.h"
#include "platform/engine/scene_drawing/scene_camera.h"
#include "platform/engine/widgets/layout.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/widgets/widget.h"
#include "platform/engine/world.h"
#include "sim/behaviours/bomb.h"
#include "sim/game/rules/bomb_defusal.h"
#include "tests/behaviours/fixtures/effects_arena.h"
#include "tests/modes/fake_host.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

using client::CharacterTopCanvasUpdater;

/// A hero with a bomb at its feet and free input slots that the cases fill by hand, and a top canvas over it.
class TopCanvasRings : public sim::effects_testing::Arena {
protected:
    // The three behaviours are added while the fixture is constructed, which is before SetUp calls
    // Start.
    std::shared_ptr<sim::Bomb> bomb_ = Add(std::make_shared<sim::Bomb>("bomb"));
    std::shared_ptr<sim::PlantBomb> plant_ = Add(std::make_shared<sim::PlantBomb>("plant"));
    std::shared_ptr<sim::DefuseBomb> defuse_ = Add(std::make_shared<sim::DefuseBomb>("defuse"));
    sim::EntityRefCharacter heroRef_;
    sim::EntityRefActiveObject bombRef_;
    engine::World world_;
    modestest::FakeHost host_;
    CharacterTopCanvasUpdater* top_ = nullptr;
    client::EntityViewRoot* root_ = nullptr;

    void SetUp() override {
        Start();
        // The two times differ so that a ratio tells which one was used: one second gives 0.25 of
        // a plant but 0.5 of a defuse.
        bomb_->plantTimeInSeconds = kit::FP(4);
        bomb_->defuseTimeInSeconds = kit::FP(2);
        Between([&] {
            heroRef_ = AddCharacter({kit::FP(0), kit::FP(0)})->GetRef();
            sim::ActiveObject* object = AddObject({kit::FP(3), kit::FP(0)});
            Attach(&object->_entity, bomb_.get());
            bombRef_ = object->GetRef();
        });
        // The canvas learns its hero from the view root above it.
        engine::Object& view = world_.CreateObject("Hero view");
        root_ = &view.AddComponent<client::EntityViewRoot>();
        root_->EntityRef = heroRef_;
        top_ = &world_.CreateObject("Top canvas", &view).AddComponent<CharacterTopCanvasUpdater>();
    }
    /// Fills input slot `slot` of the hero with `input` at `progress` seconds (none: not started).
    void Hold(int slot, sim::CharacterInput* input, std::optional<int> progress, bool active = true) {
        Between([&] {
            sim::Character_Input& held = Get<sim::Character>(heroRef_)->Fields.inputs[slot];
            held.active = active;
            held._template.SetAsset(input);
            // Clearing the state first drops progress from an earlier Hold on the same slot, so
            // passing no progress really leaves it unset.
            held.state = {};
            // Plant and defuse inputs are both filled through this member; the defuse ratio of 0.5
            // in the case below is read from what is written here.
            held.state.plantBomb.bomb = bombRef_;
            if (progress) held.state.plantBomb.progressInSeconds = kit::FP(*progress);
        });
    }
    std::pair<std::optional<float>, std::optional<float>> Ratios() {
        std::pair<std::optional<float>, std::optional<float>> ratios;
        Between([&] { ratios = {top_->BombPlantProgressRatio(), top_->BombDefuseProgressRatio()}; });
        return ratios;
    }
};

// With a plant time of 4 s, slot 0 stands at 1/4 and slot 1 at 3/4, so the result is 0.75. Slot 3
// would give 4/4 and win, were it not inactive.
TEST_P(TopCanvasRings, ShowTheFurthestPlantOrDefuseOfTheHero) {
    EXPECT_EQ(Ratios(), std::make_pair(std::optional<float>(), std::optional<float>())) << "nothing held";
    Hold(0, plant_.get(), 1);
    Hold(1, plant_.get(), 3);
    Hold(2, plant_.get(), std::nullopt);
    Hold(3, plant_.get(), 4, false);
    Hold(4, defuse_.get(), std::nullopt);
    EXPECT_EQ(Ratios().first, 0.75f) << "the larger of two plants; none pending and inactive slots ignored";
    EXPECT_EQ(Ratios().second, std::nullopt) << "a defuse not started shows nothing";
    Hold(4, defuse_.get(), 1);
    EXPECT_EQ(Ratios().second, 0.5f) << "measured against the defuse time";
    Between([&] { EXPECT_NE(CharacterTopCanvasUpdater::GetBombTemplate(bombRef_), nullptr); });
    Between([&] { EXPECT_EQ(CharacterTopCanvasUpdater::GetBombTemplate({}), nullptr); });
    // Clearing the ref on the view root takes effect on the next call, with no frame run in
    // between.
    root_->EntityRef = {};
    EXPECT_EQ(Ratios().first, std::nullopt) << "a canvas over no live hero shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Frames, TopCanvasRings, testing::Values(false));

class FreeForAllColours : public sim::effects_testing::Arena {};

// Palette entries go out in the order in which minds are first asked about. The empty mind is
// asked first: had it used up an entry, `first` would get the second colour. The last check asks
// for `first` again and must find the entry it already holds.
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
    // In the hidden-name case the plates span x 0 to 100, 60 to 160 and 140 to 240. The second
    // crosses the first and yields; the third crosses the second alone, which is already hidden,
    // so it stays. Working through the plates from near to far gives this result, whereas
    // comparing each pair on its own would hide the third as well.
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
        // The list starts with a stale entry, so the call has to replace its contents and not
        // append to them.
        std::vector<bool> yields{true};
        CharacterTopCanvasUpdater::YieldingNameplates(c.plates, yields);
        EXPECT_EQ(yields, c.yields) << c.what;
    }
}

/// Two heroes with the canvas over their heads as the HUD lays it out (the name over the health bar) and the gauge
/// that their views carry under it, seen by a camera from above and behind, as in a match: the second hero stands
/// a little farther back.
struct TwoPlates {
    engine::World world;
    struct Plate {
        engine::Object* hero = nullptr;
        engine::RectTransform* name = nullptr;
        engine::RectTransform* bar = nullptr;
        engine::RectTransform* gauge = nullptr;
        engine::WidgetGroup* nameGroup = nullptr;
        engine::WidgetGroup* gaugesGroup = nullptr;
        /// Whether any of this plate's parts crosses any of `other`'s.
        [[nodiscard]] bool Crosses(const Plate& other) const;
    };
    Plate plates[2];

    explicit TwoPlates(glm::ivec2 screen) {
        world.SetScreenSize(screen);
        engine::Object& eye = world.CreateObject("Camera");
        eye.AddComponent<engine::SceneCamera>();
        eye.SetPosition({0, 18, -14});
        eye.SetRotation(glm::quatLookAtLH(glm::normalize(-eye.Position()), glm::vec3(0, 1, 0)));
        for (Plate& plate : plates) {
            plate.hero = &world.CreateObject("Hero");
            engine::Object& top = world.CreateObject("Top canvas", plate.hero);
            top.local.position = {0, 3.4f, 0};
            auto& canvas = top.AddComponent<engine::UiCanvas>();
            canvas.space = engine::CanvasSpace::World;
            // At 0.01 m per unit the 200 by 120 canvas covers 2 m by 1.2 m in the world, and its
            // size on the screen depends on the distance to the camera.
            canvas.metresPerUnit = 0.01f;
            top.AddComponent<engine::RectTransform>().size = {200, 120};
            auto& column = top.AddComponent<engine::ColumnLayout>();
            column.spacing = 3;
            column.mainAlign = engine::LayoutAlign::End;
            column.crossAlign = engine::LayoutAlign::Centre;
            engine::Object& name = world.CreateObject("Name", &top);
            plate.name = &name.AddComponent<engine::RectTransform>();
            plate.name->size = {200, 30};
            auto& text = name.AddComponent<engine::Text>();
            text.text = "Sunny Badger";
            text.fontSize = 28;
            engine::Object& health = world.CreateObject("Health", &top);
            plate.bar = &health.AddComponent<engine::RectTransform>();
            plate.bar->size = {170, 20};
            auto& updater = top.AddComponent<CharacterTopCanvasUpdater>();
            updater.nameplate = &text;
            updater.healthBar = &health.AddComponent<client::HealthBar>();
            engine::Object& gauges = world.CreateObject(CharacterTopCanvasUpdater::GaugesName, plate.hero);
            gauges.local.position = {0, 2.15f, 0};
            auto& gaugeCanvas = gauges.AddComponent<engine::UiCanvas>();
            gaugeCanvas.space = engine::CanvasSpace::World;
            gaugeCanvas.metresPerUnit = 0.01f;
            gauges.AddComponent<engine::RectTransform>().size = {140, 40};
            engine::Object& guard = world.CreateObject("Guard gauge", &gauges);
            plate.gauge = &guard.AddComponent<engine::RectTransform>();
            plate.gauge->size = {120, 14};
            world.CreateObject("Bar", &guard).AddComponent<engine::RectTransform>().size = {120, 14};
        }
        // No WidgetGroup is added above; the groups are looked up once two frames have run. The
        // lookup can give null, which is why the case asserts both pointers of the farther plate
        // before reading through them.
        Frames(2);
        for (Plate& plate : plates) {
            plate.nameGroup = plate.name->GetObject().GetComponent<engine::WidgetGroup>();
            plate.gaugesGroup = plate.gauge->GetObject().Parent()->GetComponent<engine::WidgetGroup>();
        }
    }

    void Frames(int count) {
        // A fixed step of 0.05 s makes waits countable: six frames are 0.3 s of fading time.
        for (int i = 0; i < count; ++i) world.RunFrame(0.05f);
    }
};

// Compares the nine pairs of parts by their laid-out rectangles, so it describes the last frame
// that ran.
bool TwoPlates::Plate::Crosses(const Plate& other) const {
    for (const auto* mine : {name, bar, gauge})
        for (const auto* theirs : {other.name, other.bar, other.gauge}) {
            const engine::Rect both = mine->LaidOut().Intersection(theirs->LaidOut());
            // An overlap needs extent in both directions; rectangles that merely share an edge do
            // not count as crossing.
            if (both.size.x > 0 && both.size.y > 0) return true;
        }
    return false;
}

TEST(Nameplates, TheFartherOfTwoHeroesStandingTogetherGivesWayWhereverItsPlateCrossesAtEverySize) {
    for (const glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
        TwoPlates two(screen);
        const TwoPlates::Plate& near = two.plates[0];
        const TwoPlates::Plate& far = two.plates[1];
        ASSERT_NE(far.nameGroup, nullptr) << "the name has a group of its own to fade";
        // Counts the steps where the plates cross although the names do not. It must end above
        // zero, or the sweep would never have tested bars and gauges.
        int barsOnly = 0;
        // Off to the side of the view, the nearer hero a little farther from its middle than the farther one.
        near.hero->SetPosition({8.3f, 0, 0});
        // The farther hero moves from z = 0 to 0.05 × 80 = 4 m. At step 0 both stand at the same
        // depth along the view, and the nearer one, at x = 8.3 against 8, is even the longer way
        // from the eye in a straight line. The expectations therefore rest on depth along the
        // view, with a tie going against the later plate.
        for (int step = 0; step <= 80; ++step) {
            // From side by side to two strides apart, a step farther back each time.
            far.hero->SetPosition({8, 0, 0.05f * static_cast<float>(step)});
            // The alphas are compared for equality below, so the fade has to reach its end within
            // these frames.
            two.Frames(6);
            const std::string where =
                std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", step " + std::to_string(step);
            const engine::Rect names = far.name->LaidOut().Intersection(near.name->LaidOut());
            if (far.Crosses(near)) {
                barsOnly += names.size.x <= 0 || names.size.y <= 0;
                EXPECT_EQ(far.nameGroup->alpha, 0.0f) << where;
                ASSERT_NE(far.gaugesGroup, nullptr) << where;
                EXPECT_EQ(far.gaugesGroup->alpha, CharacterTopCanvasUpdater::YieldedBarAlpha) << where;
            }
            EXPECT_EQ(near.nameGroup->alpha, 1.0f) << where << ": the nearer name never gives way";
        }
        // The heroes still stand as in step 80, so this checks that a plate that gave way
        // recovers.
        EXPECT_FALSE(far.Crosses(near)) << screen.x << ": two strides back the plates are clear";
        EXPECT_EQ(far.nameGroup->alpha, 1.0f) << screen.x << ": and the name is back";
        EXPECT_EQ(far.gaugesGroup->alpha, 1.0f) << screen.x;
        EXPECT_GT(barsOnly, 0) << screen.x << ": some steps cross a name with a bar alone";
    }
}

} // namespace
