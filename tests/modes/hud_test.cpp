/*
 * Checks the texts, layout rules and counters of the match HUD, in many cases by calling one
 * function with a table of inputs. The arrow keep-out areas, the score rows and the score clock
 * need objects, so their cases build a small world and read it after a layout or a frame. Arrow
 * positions are shares of the screen, with y growing downwards. The score clock case also swaps
 * the global current frame, which it has to put back before it returns.
 */
#include "client/modes/combat/cooldown_indicators.h"
#include "client/modes/combat/powerup_views.h"
#include "client/modes/hud/bomb_hint.h"
#include "client/modes/hud/bomb_indicators.h"
#include "client/modes/hud/name_text.h"
#include "client/modes/hud/objective_text.h"
#include "client/modes/hud/score_hud.h"
#include "client/modes/hud/scoreboard.h"
#include "client/modes/room/botcount.h"
#include "platform/engine/gpu/font.h"
#include "platform/engine/gpu/font_files.h"
#include "platform/engine/gpu/text_layout.h"
#include "platform/engine/widgets/rect_transform.h"
#include "platform/engine/widgets/ui_canvas.h"
#include "platform/engine/world.h"
#include "platform/kit/utf8.h"
#include "sim/state/frame.h"
#include "tests/modes/fake_host.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>

using namespace client;

TEST(CooldownText, OneDecimalWithTiesToEven) {
    for (auto [seconds, text] : {std::pair{2.34f, "2.3s"}, {2.25f, "2.2s"}, {0.04f, "0.0s"}, {9.96f, "10.0s"}})
        EXPECT_EQ(CooldownIndicator::CeilFloat(seconds, 1).ToString(), text) << seconds;
    // Both inputs round to 2.3 and compare equal, so equality follows the shown value and not the
    // seconds passed in.
    EXPECT_EQ(CooldownIndicator::CeilFloat(2.31f, 1), CooldownIndicator::CeilFloat(2.29f, 1));
}

TEST(BombObjective, FollowsSideRoundAndBomb) {
    using Objective = BombDefusalObjectiveText::Objective;
    constexpr int playing = 0, roundEnd = 1, roundStart = 2;
    constexpr int dropped = 0, carried = 1, planted = 2, defused = 3, exploded = 4;
    struct Case {
        bool attacking;
        int round;
        std::optional<int> bomb;
        bool carrierIsLocal;
        const char* text;
    };
    // At round start the text is the same for both sides, and the round-end row is empty; neither
    // needs a bomb state. While playing, the side and the bomb decide, and whether the local
    // player is the carrier separates planting from defending the carrier.
    const Case cases[] = {
        {true, roundStart, std::nullopt, false, "Get the bomb!"},
        {false, roundStart, std::nullopt, false, "Get the bomb!"},
        {true, roundEnd, std::nullopt, false, ""},
        {true, playing, dropped, false, "Get the bomb!"},
        {true, playing, carried, true, "Plant the bomb!"},
        {true, playing, carried, false, "Defend the bomb carrier!"},
        {false, playing, carried, false, "Keep the bomb away from bomb sites!"},
        {false, playing, dropped, false, "Keep the bomb away from bomb sites!"},
        {true, playing, planted, false, "Defend the bomb!"},
        {false, playing, planted, false, "Defuse the bomb!"},
        {true, playing, defused, false, ""},
        {false, playing, exploded, false, ""},
    };
    for (const Case& c : cases) {
        Objective record;
        record.attacking = c.attacking;
        record.roundType = c.round;
        record.bombState = c.bomb;
        record.carrierIsLocal = c.carrierIsLocal;
        EXPECT_EQ(BombDefusalObjectiveText::ObjectiveText(record), c.text) << c.round << " " << c.bomb.value_or(-1);
    }
    // While playing a bomb state is required, so leaving it empty throws; a round type outside the
    // three named above throws too.
    Objective bad;
    bad.roundType = playing;
    EXPECT_THROW((void)BombDefusalObjectiveText::ObjectiveText(bad), std::runtime_error);
    bad.roundType = 9;
    EXPECT_THROW((void)BombDefusalObjectiveText::ObjectiveText(bad), std::runtime_error);
}

// The help line names the key of the controls in use wherever the player has to plant or defuse, and says where
// to stand; before play it says what the round is about, and where there is nothing to do it stays empty.
TEST(BombHint, NamesTheKeyAndWhereToStandForPlantingAndDefusing) {
    using Situation = BombHint::Situation;
    constexpr int dropped = 0, carried = 1, planted = 2, exploded = 4;
    struct Case {
        Situation situation;
        const char* text;
    };
    // Situations are filled by position, with `attacking` third, the bomb state fourth and `touch`
    // last. Swapping two of the flags in the struct would still compile and silently change what
    // the rows mean. The two rows for planting, and the two for defusing, differ in `touch` alone,
    // which turns the key S into the bomb button.
    const Case cases[] = {
        {{false, true, true, std::nullopt, false, false},
         "Your team brings the bomb to a bomb site, a yellow ring marked A or B, and plants it there"},
        {{true, false, true, carried, true, false},
         "Stand on a bomb site (a yellow ring marked A or B) and hold S to plant"},
        {{true, false, true, carried, true, true},
         "Stand on a bomb site (a yellow ring marked A or B) and hold the bomb button to plant"},
        {{true, false, false, planted, false, false}, "Stand by the bomb and hold S to defuse"},
        {{true, false, false, planted, false, true}, "Stand by the bomb and hold the bomb button to defuse"},
        {{true, false, true, dropped, false, false}, "Walk over the bomb to pick it up"},
        {{true, false, false, carried, false, false},
         "Stop the carrier before a bomb site (a yellow ring marked A or B)"},
        {{true, false, true, exploded, false, false}, ""},
        {{false, false, true, carried, true, false}, ""},
        {{true, false, true, std::nullopt, false, false}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BombHint::HintText(c.situation), c.text)
            << c.situation.attacking << " " << c.situation.bombState.value_or(-1) << " " << c.situation.touch;
}

TEST(BombRoundResult, TheWinningSideByReason) {
    using Result = BombDefusalObjectiveText::RoundResult;
    constexpr int attacking = 0, defending = 1;
    // The first number is the reason, the second the side of the local team. Reason 0 goes to the
    // defenders, so it reads as won or lost depending on that side; reason 2 goes to the
    // attackers.
    EXPECT_EQ((Result{0, defending}).ToString(), "Your team won!");
    EXPECT_EQ((Result{0, attacking}).ToString(), "Your team lost");
    EXPECT_EQ((Result{2, attacking}).ToString(), "Your team won!");
    EXPECT_EQ((BombDefusalObjectiveText::GameResult{{"Red", "Blue"}}).ToString(), "Red wins!\nBlue wins!");
}

TEST(SiteArrows, ArrowsPointingTheSameWayLieSideBySide) {
    // Two arrows count as side by side when they are at least 0.05 apart in x or 0.08 apart in y;
    // one axis is enough.
    const glm::vec2 size(0.05f, 0.08f);
    struct Case {
        const char* what;
        std::vector<glm::vec2> anchors;
    };
    const Case cases[] = {
        {"two on the left edge", {{0.06f, 0.5f}, {0.06f, 0.5f}}},
        {"three on the left edge", {{0.06f, 0.5f}, {0.06f, 0.52f}, {0.06f, 0.49f}}},
        {"two on the bottom edge", {{0.4f, 0.94f}, {0.41f, 0.94f}}},
        {"two in the bottom corner", {{0.94f, 0.94f}, {0.94f, 0.94f}}},
        {"two at the top of the band", {{0.94f, 0.2f}, {0.94f, 0.2f}}},
    };
    for (const Case& c : cases) {
        std::vector<glm::vec2> spread = c.anchors;
        OffScreenIndicator::SpreadApart(spread, size);
        EXPECT_EQ(spread.front(), c.anchors.front()) << c.what << ": the first keeps its place";
        for (std::size_t i = 0; i < spread.size(); ++i) {
            EXPECT_GE(spread[i].x, 0.06f - 1e-5f) << c.what;
            EXPECT_LE(spread[i].x, 0.94f + 1e-5f) << c.what;
            EXPECT_GE(spread[i].y, 0.2f - 1e-5f) << c.what;
            EXPECT_LE(spread[i].y, 0.94f + 1e-5f) << c.what;
            for (std::size_t j = 0; j < i; ++j) {
                const glm::vec2 gap = glm::abs(spread[i] - spread[j]);
                EXPECT_TRUE(gap.x >= size.x - 1e-5f || gap.y >= size.y - 1e-5f) << c.what << " " << i << " " << j;
            }
        }
    }
    std::vector<glm::vec2> apart{{0.06f, 0.3f}, {0.06f, 0.7f}};
    OffScreenIndicator::SpreadApart(apart, size);
    EXPECT_EQ(apart, (std::vector<glm::vec2>{{0.06f, 0.3f}, {0.06f, 0.7f}})) << "arrows apart stay where they are";
}

TEST(SiteArrows, StayClearOfTheTouchControlsAndThePanelsAtTheTopLeft) {
    using Area = OffScreenIndicator::Area;
    const std::vector<Area> keepClear{{{0.8f, 0.5f}, {0.95f, 0.7f}},
                                      {{0.8f, 0.75f}, {0.95f, 0.95f}},
                                      {{0.02f, 0.7f}, {0.25f, 0.95f}},
                                      {{0.01f, 0.02f}, {0.2f, 0.13f}},
                                      {{0.01f, 0.14f}, {0.27f, 0.22f}}};
    // Half an arrow. An area is in the way as soon as the arrow's rectangle reaches into it, so an
    // arrow moved off an area has its centre this far outside the edge.
    const glm::vec2 half(0.025f, 0.04f);
    struct Case {
        glm::vec2 anchor;
        glm::vec2 cleared;
    };
    // For the first row, moving above the lower button gives 0.75 − 0.04 = 0.71, where the arrow
    // still overlaps the upper one ending at 0.7. It goes on to 0.5 − 0.04 = 0.46. On the hint,
    // the way up is closed by the band's top at 0.2, so the arrow goes down to 0.22 + 0.04 = 0.26.
    const Case cases[] = {
        {{0.94f, 0.9f}, {0.94f, 0.46f}},  // under two stacked buttons: above both
        {{0.06f, 0.94f}, {0.06f, 0.66f}}, // on the movement pad
        {{0.5f, 0.94f}, {0.5f, 0.94f}},   // between the controls
        {{0.94f, 0.3f}, {0.94f, 0.3f}},   // above them
        {{0.06f, 0.2f}, {0.06f, 0.26f}},  // on the hint under the objective: below it
        {{0.2f, 0.2f}, {0.2f, 0.26f}},    // along the top edge, over the hint
        {{0.5f, 0.2f}, {0.5f, 0.2f}},     // beside the panels
    };
    for (const Case& c : cases) {
        const glm::vec2 cleared = OffScreenIndicator::ClearOf(c.anchor, keepClear, half);
        EXPECT_NEAR(cleared.x, c.cleared.x, 1e-5f) << c.anchor.x << " " << c.anchor.y;
        EXPECT_NEAR(cleared.y, c.cleared.y, 1e-5f) << c.anchor.x << " " << c.anchor.y;
    }
    // Two arrows on the left edge under the hint: the second goes below the first, not back onto the hint.
    std::vector<glm::vec2> spread{{0.06f, 0.26f}, {0.06f, 0.25f}};
    // The spacing is a whole arrow, 0.08 in y, so the second goes to 0.26 + 0.08 = 0.34. Going up
    // would give 0.18, above the band and on the hint.
    OffScreenIndicator::SpreadApart(spread, half * 2.0f, keepClear);
    EXPECT_EQ(spread.front(), glm::vec2(0.06f, 0.26f));
    EXPECT_NEAR(spread.back().y, 0.34f, 1e-5f);
    EXPECT_TRUE(OffScreenIndicator::TouchControls().empty()) << "no touch controls, nothing to keep clear";
}

TEST(SiteArrows, KeepOffTheShownPanelsAtEverySize) {
    engine::World world;
    engine::Object& root = world.CreateObject("HUD");
    auto& canvas = root.AddComponent<engine::UiCanvas>();
    root.AddComponent<engine::RectTransform>().Stretch();
    // The objective's hint as the bomb mode's HUD places it, from the top left.
    engine::Object& hint = world.CreateObject("Hint", &root);
    auto& rect = hint.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0);
    // The hint ends at 98 + 58 = 156 canvas units, and 156 / 720 is about 0.217 of the height at
    // each size tested. An arrow at 0.2 therefore starts on top of it.
    rect.offset = {16, 98};
    rect.size = {330, 58};
    hint.AddComponent<ArrowKeepOut>();
    world.RunFrame(0);
    for (const glm::ivec2 screen : {glm::ivec2(1024, 768), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
        canvas.Layout(screen, nullptr);
        const auto shown = ArrowKeepOut::Shown(world);
        ASSERT_EQ(shown.size(), 1u) << screen.x;
        // An arrow pinned to the left edge at the top of the arrows' band ends below the hint.
        const glm::vec2 arrow = OffScreenIndicator::ClearOf({0.06f, 0.2f}, shown, OffScreenIndicator::clearHalfSize);
        EXPECT_GE(arrow.y - OffScreenIndicator::clearHalfSize.y, shown[0].max.y - 1e-5f) << screen.x;
        EXPECT_NEAR(shown[0].max.y, (98.0f + 58.0f) / 720, 1e-4f) << screen.x << ": the canvas scales with the height";
    }
    hint.SetActive(false);
    EXPECT_TRUE(ArrowKeepOut::Shown(world).empty()) << "a hidden panel keeps nothing clear";
}

TEST(DeathCircleMask, ScalesToTheRadius) {
    DeathCircleShader shader;
    // The offset is (1 − 10) / 2 = −4.5, which keeps the middle in place: 0.5 × 10 − 4.5 = 0.5.
    const auto [scale, offset] = shader.MaskTransform(49);
    EXPECT_FLOAT_EQ(scale, 10);
    EXPECT_FLOAT_EQ(offset, -4.5f);
    EXPECT_FLOAT_EQ(shader.MaskTransform(-1).first, 1);
}

TEST(Botcount, StaysBetweenItsBoundsAndRemembersAHandPickedCount) {
    Botcount stepper;
    stepper.count = 5;
    // Lowering the maximum pulls the count from 5 down to 3, and raising it again does not bring
    // the 5 back.
    stepper.SetMax(3);
    EXPECT_EQ(stepper.Count(), 3);
    stepper.SetMax(6);
    EXPECT_EQ(stepper.Count(), 3);
    stepper.SetMax(3);
    // The count is already at its maximum and stays there, but the step still marks it as changed
    // by hand.
    stepper.Increment();
    EXPECT_EQ(stepper.Count(), 3);
    EXPECT_TRUE(stepper.HasBeenManuallyChanged());
    // In the last row the minimum exceeds the maximum, and the maximum wins: 4.
    for (auto [min, max, value, expected] : {std::tuple{1, 4, -2, 1}, {1, 4, 10, 4}, {5, 4, 0, 4}}) {
        stepper.min = min;
        stepper.max = max;
        stepper.SetCount(value);
        EXPECT_EQ(stepper.Count(), expected) << min << " " << max << " " << value;
    }
    stepper.min = 1;
    stepper.max = 6;
    // The count stood at 4. Reset takes it back to 1, the minimum here, and clears the mark of a
    // manual change.
    stepper.Reset();
    EXPECT_FALSE(stepper.HasBeenManuallyChanged());
    EXPECT_EQ(stepper.Label(), "1/6 bots");
}

namespace {

/// A host that builds score rows and separators as bare objects under their parent.
struct RowHost : modestest::FakeHost {
    engine::World& world;
    explicit RowHost(engine::World& w) : world(w) {}
    engine::Object* Instantiate(const std::string& name, engine::Object* parent) override {
        engine::Object& object = world.CreateObject(name, parent);
        // Objects of other names get no score entry, which is what the refused template at the end
        // of the case relies on.
        if (name == "row") object.AddComponent<TeamlessPlayerScoreEntry>();
        return &object;
    }
};

} // namespace

TEST(ScoreRows, KeepOneSeparatorBetweenEachTwoRows) {
    engine::World world;
    RowHost host(world);
    engine::Object& parent = world.CreateObject("Rows");
    ScoreRows rows;
    struct Step {
        std::size_t count;
        std::size_t separators;
    };
    // The steps shrink to nothing and grow again. With no rows there must be 0 separators, so the
    // number is not simply rows minus one.
    for (const Step step : {Step{3, 2}, Step{2, 1}, Step{1, 0}, Step{0, 0}, Step{2, 1}}) {
        ASSERT_TRUE(rows.Resize(step.count, "row", "separator", parent));
        // The children are read after a frame, so that rows and separators dropped by Resize have
        // left the parent.
        world.RunFrame(0.016f);
        EXPECT_EQ(rows.Count(), step.count);
        EXPECT_EQ(rows.separators.size(), step.separators) << step.count << " rows";
        std::vector<std::string> names;
        for (const engine::Object* child : parent.Children()) names.push_back(child->Name());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < step.count; ++i) {
            if (i > 0) expected.emplace_back("separator");
            expected.emplace_back("row");
        }
        EXPECT_EQ(names, expected) << step.count << " rows: row, separator, row, ... and nothing left over";
    }
    EXPECT_FALSE(rows.Resize(3, "not a row", "separator", parent)) << "a template without a row is refused";
}

TEST(ScoreHudClock, CountsTheTicksOfTheFrameWhateverTheFramesLasted) {
    engine::World world;
    sim::Frame frame;
    frame.Number = 600;
    // The current frame is global and `frame` is local, so the old pointer is restored at the end.
    // The checks in between are EXPECT, which carry on after a failure and do not skip the
    // restore.
    sim::Frame* const previous = sim::Frame::Current;
    sim::Frame::Current = &frame;
    auto& bar = world.CreateObject("Bar").AddComponent<TeamDeathmatchScoreHUD>();
    world.RunFrame(0.016f);
    EXPECT_EQ(bar.elapsed, 0) << "the clock starts at the frame the bar first sees";
    // A stall of the machine: the session caught up 150 ticks in one frame that the loop cut to 0.25 s.
    frame.Number += 150;
    // 150 ticks make 2.5 s, which is 60 ticks a second, though the frame was told 0.25 s.
    world.RunFrame(0.25f);
    EXPECT_FLOAT_EQ(bar.elapsed, 2.5f);
    // Rendered frames without a new tick, as when the simulation waits, leave the clock alone.
    for (int i = 0; i < 30; ++i) world.RunFrame(0.1f);
    EXPECT_FLOAT_EQ(bar.elapsed, 2.5f);
    EXPECT_DOUBLE_EQ(bar.Elapsed().count(), 2.5);
    sim::Frame::Current = previous;
}

TEST(NameFit, LongNamesAreCutWithAnEllipsisThatFits) {
    engine::Font font(engine::FindFontFile(engine::FontFace::Text), 16);
    const auto width = [&](const std::string& text) {
        return engine::MeasureText(font, text, engine::TextOptions{.maxWidth = 0, .markup = false}).x;
    };
    const std::string longest(16, 'W');
    const float full = width(longest);
    EXPECT_EQ(ElideToWidth(font, longest, full + 1), longest);
    EXPECT_EQ(ElideToWidth(font, "<b>Ann</b>", width("<b>Ann</b>")), "<b>Ann</b>") << "names are measured as typed";
    for (const float limit : {full * 0.75f, full * 0.5f, full * 0.2f}) {
        const std::string cut = ElideToWidth(font, longest, limit);
        EXPECT_LE(width(cut), limit + 0.5f) << limit;
        EXPECT_TRUE(cut.ends_with("\xE2\x80\xA6") || cut.ends_with("...")) << cut;
        // Both forms of the ellipsis take three bytes, so a longer result holds at least part of
        // the name.
        EXPECT_GT(cut.size(), 3u) << "some of the name stays";
    }
    EXPECT_EQ(ElideToWidth(font, longest, 1), "") << "not even the ellipsis fits";
    // A cut never splits a character nor leaves a space before the ellipsis.
    const std::string accented = "\xC3\x84\xC3\x84\xC3\x84 \xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84";
    // Each accented letter is two bytes long, so a cut counted in bytes could leave half of one.
    // RepairUtf8 would change such a text, so an unchanged result shows whole characters. The
    // growing limit moves the cut along the text and past the space.
    for (float limit = 4; limit < width(accented); limit += 3) {
        const std::string cut = ElideToWidth(font, accented, limit);
        EXPECT_EQ(kit::RepairUtf8(cut), cut) << limit;
        EXPECT_EQ(cut.find(" \xE2\x80\xA6"), std::string::npos) << cut;
    }
}
