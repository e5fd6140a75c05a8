/*
 * Runs small matches and reads the bots' state straight from the frame, for training bots in a
 * deathmatch and for a scripted bot in singleplayer. Config, map data and bot assets have to be
 * set before the match starts, then the player joins and a few ticks bring the minds into being.
 * The player's mind comes first in the list, so with one player the first bot is at index 1.
 * Reading an input outside a tick also needs Frame::Current set to the fixture's frame.
 */
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/singleplayer.h"
#include "tests/game/fixtures/match_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sim {
namespace {

using testing::MatchFixture;

// The score is far out of reach in the few ticks these tests run, and without a start delay the
// bots' timers begin at once.
std::shared_ptr<Deathmatch> EndlessDeathmatch() {
    auto mode = std::make_shared<Deathmatch>("deathmatch");
    mode->playToScore = 1000;
    mode->gameStartDelay = kit::FP::Zero;
    return mode;
}

TEST(TrainingBot, BotsAreSpreadOverTheTenTicksInSlotOrder) {
    struct Case {
        int bots;
        std::vector<std::int32_t> buckets;
    };
    // Twelve bots over ten ticks leave two over, which double up the first two buckets. The list
    // must come out ascending, 0, 0, 1, 1, 2 and so on, and not wrap round as 0 to 9, 0, 1.
    for (const Case& c : {Case{3, {0, 1, 2}}, Case{12, {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        MatchFixture m;
        m.config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(c.bots);
        m.Start(EndlessDeathmatch(), 1);
        m.JoinAll(1);
        m.Ticks(2);
        std::vector<std::int32_t> buckets;
        // The player's mind is in the same list, so the type is checked before the training bot's
        // part of the state is read.
        for (Mind* mind : m.Minds())
            if (MindOps::TemplateIs<TrainingAIMind>(mind))
                buckets.push_back(mind->Fields.State.TrainingAIMind.WhichFramesToUpdateOn);
        EXPECT_EQ(buckets, c.buckets) << c.bots << " bots";
    }
}

TEST(TrainingBot, ANewHeroWaitsItsInitialDelaysWithAnEmptyInput) {
    MatchFixture m;
    m.config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(1);
    m.Start(EndlessDeathmatch(), 1);
    m.JoinAll(1);
    m.Ticks(2);
    Mind* bot = m.Minds()[1];
    // A reference into the frame, so the checks after the 60 ticks below see the new values.
    const auto& state = bot->Fields.State.TrainingAIMind;
    ASSERT_NE(m.F().GetCharacter(state.Character), nullptr);
    EXPECT_EQ(state.WaypointIdx, -1);
    EXPECT_GE(state.InputCooldown, kit::FP::FromRaw(6553));
    EXPECT_LT(state.InputCooldown, kit::FP::One);
    // The targeting delay is measured from the end of the input delay, hence the difference. Both
    // ranges include their lower bound and exclude the upper one.
    EXPECT_GE(state.TargetingCooldown - state.InputCooldown, kit::FP::FromRaw(13107));
    EXPECT_LT(state.TargetingCooldown - state.InputCooldown, kit::FP::FromRaw(52428));
    const InputStruct empty{};
    Frame::Current = &m.F();
    const InputStruct now = MindOps::GetInput(bot);
    EXPECT_EQ(std::memcmp(&now, &empty, sizeof(InputStruct)), 0) << "all zero during the input delay";
    m.Ticks(60);
    // The cooldown stops at exactly zero and does not run on below it.
    EXPECT_EQ(state.InputCooldown, kit::FP::Zero);
    EXPECT_EQ(state.WaypointIdx, 1) << "the nearest waypoint, never index 0";
    EXPECT_NE(state.Input.UnnormalizedMovement_WorldCoordinates, kit::FPVector2{}) << "it walks";
}

TEST(TrainingBot, TwoRunsOfTheSameMatchDrawTheSame) {
    // Each run has a fixture of its own, so a draw that depended on anything left over from the
    // first match would change the second checksum.
    auto run = [] {
        MatchFixture m;
        m.config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(4);
        m.Start(EndlessDeathmatch(), 1);
        m.JoinAll(1);
        m.Ticks(150);
        return m.F().CalculateChecksum();
    };
    EXPECT_EQ(run(), run());
}

// The player spawns at the origin and the foe five to the east. The bot asset stays reachable as a
// member so that a test can change it before calling Begin.
struct ScriptedScene : MatchFixture {
    std::shared_ptr<RegularFireBot> bot = std::make_shared<RegularFireBot>("regular");
    ScriptedScene() {
        mapData->singleplayerData.spawnPoint = {kit::FP(0), kit::FP(0)};
        mapData->singleplayerData.bots = {{Alignment_Union_Singleplayer_Team::Foe,
                                           {kit::FP(5), kit::FP(0)},
                                           {},
                                           {},
                                           Add(std::static_pointer_cast<MindData>(bot)),
                                           {}}};
    }
    void Begin() {
        Start(std::make_shared<Singleplayer>("sp"), 1);
        JoinAll(1);
        Tick();
    }
    // Looks at button 1 of the mind after the player's. The mind must exist, so this cannot be
    // used once a match was refused.
    bool Pressed() { return Minds()[1]->Fields.State.StandAndShootBot.Input.isPressed[1]; }
};

TEST(ScriptedBots, RegularFireKeepsItsRhythmFromFrameTwoHundred) {
    ScriptedScene m;
    m.Begin();
    ASSERT_EQ(m.Heroes().size(), 2u);
    // Stops right before the first frame of interest. Frames 200 and 300 are released while 201
    // and 299 are pressed, which fits a button let go on multiples of a hundred.
    ASSERT_TRUE(m.TickUntil([&] { return m.F().Number == 199; }, 300));
    EXPECT_FALSE(m.Pressed()) << "nothing before frame 200";
    m.Tick();
    EXPECT_FALSE(m.Pressed()) << "frame 200 is a release frame";
    m.Tick();
    EXPECT_TRUE(m.Pressed());
    ASSERT_TRUE(m.TickUntil([&] { return m.F().Number == 299; }, 200));
    EXPECT_TRUE(m.Pressed());
    m.Tick();
    EXPECT_FALSE(m.Pressed());
    const auto& aim = m.Minds()[1]->Fields.State.StandAndShootBot.Input.UnnormalizedCastDirection_WorldCoordinates;
    // The aim is the plain difference of positions, (0, 0) minus (5, 0), and is not scaled to
    // length one.
    EXPECT_EQ(aim, (kit::FPVector2{kit::FP(-5), kit::FP(0)})) << "aimed at the player";
}

TEST(ScriptedBots, BotAssetsThatWouldIndexOutOfRangeOrNeverFireAreRefused) {
    struct Case {
        std::int32_t every;
        std::int32_t inputIndex;
        const char* field;
    };
    // Each case spoils one field and leaves the other valid, so the message can only be about that
    // field.
    for (const Case& c : {Case{0, 1, "every"}, Case{100, 8, "inputIndex"}, Case{100, -1, "inputIndex"}}) {
        ScriptedScene m;
        m.bot->every = c.every;
        m.bot->inputIndex = c.inputIndex;
        m.Begin();
        m.Ticks(2);
        // A refused bot asset keeps the whole mode from initializing, so not even the player gets
        // a mind.
        EXPECT_FALSE(m.F().Global()->GameRules.Initialized) << c.field;
        EXPECT_TRUE(m.Minds().empty()) << c.field;
        ASSERT_FALSE(m.errors.empty()) << c.field;
        // The message has to name the asset and then the field, as in 'regular': every.
        EXPECT_NE(m.errors.back().find(std::string("'regular': ") + c.field), std::string::npos) << m.errors.back();
    }
}

} // namespace
} // namespace sim
