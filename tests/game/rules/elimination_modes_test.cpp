/*
 * Checks the modes in which a death does more than add to a score: last man standing with lives
 * and placements, bomb defusal with rounds, and single-player scenarios with objectives and
 * failure conditions. The match tests fill in the mode, the map data and the constants, start the
 * match and then kill heroes directly or let time run. Waits go through TickUntil with a tick
 * limit above the expected time, so a phase that never comes fails the test. Heroes come and go
 * with each life, so they are looked up anew when needed.
 */
#include "sim/behaviours/health.h"
#include "sim/behaviours/powerup_stack.h"
#include "sim/game/abilities/drop_effects.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/match_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace sim {
namespace {

using testing::MatchFixture;

TEST(LastManStanding, LivesRunOutInTurnAndTheLastMindInWins) {
    MatchFixture m;
    auto mode = std::make_shared<LastManStanding>("lms");
    mode->livesPerPlayer = 2;
    mode->gameStartDelay = kit::FP::Half;
    mode->respawnTime = kit::FP::Half;
    m.config->gameRulesExtraData = std::make_shared<LastManStandingExtraData>(1);
    m.Start(mode, 2);
    m.JoinAll(2);
    m.Tick();
    const auto minds = m.Minds();
    ASSERT_EQ(minds.size(), 3u);
    // A mind starts on the last place, which equals the number of minds: two players and one bot
    // give 3. When a mind runs out of lives, those still in move up by one.
    for (Mind* mind : minds) EXPECT_EQ(mind->Fields.GameRulesState.LastManStanding.placement, 3);
    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 3; }, 40));
    auto heroOf = [&](Mind* mind) { return MindOps::Character(mind); };

    m.Kill(heroOf(minds[2]), minds[0]);
    ASSERT_TRUE(m.TickUntil([&] { return heroOf(minds[2]) != nullptr; }, 40)) << "a life left: back after a while";
    m.Kill(heroOf(minds[2]), minds[0]);
    m.Tick();
    EXPECT_EQ(minds[2]->Fields.GameRulesState.LastManStanding.placement, 3) << "out first: third place";
    EXPECT_EQ(minds[0]->Fields.GameRulesState.LastManStanding.placement, 2);
    // 40 ticks are more than the half second of respawn time, so the missing hero is not merely
    // still waiting.
    m.Ticks(40);
    EXPECT_EQ(heroOf(minds[2]), nullptr) << "no respawn without lives";
    EXPECT_FALSE(m.Ended());

    // The self-inflicted death costs the first of two lives, which is why one further kill is
    // enough to end the match.
    m.Kill(heroOf(minds[1]), minds[1]);
    EXPECT_EQ(minds[1]->Fields.GameRulesState.LastManStanding.kills, 0) << "one's own death is no kill";
    ASSERT_TRUE(m.TickUntil([&] { return heroOf(minds[1]) != nullptr; }, 40));
    m.Kill(heroOf(minds[1]), minds[0]);
    m.Tick();
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.winnerMind.value_or(EntityRefMind{}), minds[0]->GetRef());
    // Two kills of minds[2] and one of minds[1]; the latter's own death is credited to nobody.
    EXPECT_EQ(minds[0]->Fields.GameRulesState.LastManStanding.kills, 3);
    EXPECT_EQ(minds[1]->Fields.GameRulesState.LastManStanding.placement, 2);
}

TEST(LastManStanding, HeroesRespawningTogetherTakeOverTheirMindsStacksInAFullMatch) {
    MatchFixture m;
    auto stack = std::make_shared<PowerupStack>("stack");
    auto drop = std::make_shared<DropPowerupStack>("drop");
    // A spawned hero gets both behaviours listed in applyOnSpawn: the stack itself and an on-death
    // behaviour that casts the drop effect for that same stack.
    drop->powerup = m.Add(std::static_pointer_cast<BehaviorTemplate>(stack));
    drop->keepConfig = {kit::FP::One, 0, 0};
    auto onDeath = std::make_shared<OnDeath>("on-death");
    onDeath->cast = {{Caster::Where::Here, m.Add(std::static_pointer_cast<AbilityEffectData>(drop))}};
    m.constants->applyOnSpawn.push_back(m.Add(std::static_pointer_cast<BehaviorTemplate>(onDeath)));
    // The stack template was added above for the drop effect, so it is only linked by its Guid
    // here and not added twice.
    m.constants->applyOnSpawn.push_back(BehaviorTemplateLink{stack->Guid()});
    auto mode = std::make_shared<LastManStanding>("lms");
    mode->livesPerPlayer = 3;
    mode->gameStartDelay = kit::FP::Half;
    mode->respawnTime = kit::FP::Half;
    m.config->gameRulesExtraData = std::make_shared<LastManStandingExtraData>(3);
    // kit::MaxPlayers players and three bots fill the match to the 15 minds asserted below.
    m.Start(mode, kit::MaxPlayers);
    m.JoinAll(kit::MaxPlayers);
    m.Tick();
    const auto minds = m.Minds();
    ASSERT_EQ(minds.size(), 15u);
    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 15; }, 60));
    // Finds the behaviour slot on the hero by the Guid of the stack template and returns its
    // state, or None when the slot is missing. The mind must have a hero at that moment, hence the
    // waits for 15 heroes beforehand.
    auto stackOf = [&](Mind* mind) {
        Behavior* slot = Entity::GetComponent(&MindOps::Character(mind)->_entity, stack->Guid());
        return slot != nullptr ? slot->state : EntityRef::None;
    };
    const EntityRef first = stackOf(minds[0]);
    ASSERT_NE(first, EntityRef::None);
    // Two minds lose their heroes one after the other so that both respawns fall due together;
    // each new hero must then get the stack of its own mind and not the other's.
    m.Kill(MindOps::Character(minds[0]), minds[2]);
    m.Kill(MindOps::Character(minds[1]), minds[2]);
    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 15; }, 60)) << "both back in the same tick";
    EXPECT_EQ(stackOf(minds[0]), first) << "the new life carries the old stack";
    EXPECT_EQ(stackOf(minds[0]), minds[0]->Fields.GameRulesState.LastManStanding.powerupStackState);
    EXPECT_EQ(stackOf(minds[1]), minds[1]->Fields.GameRulesState.LastManStanding.powerupStackState);
    for (const std::string& warning : m.warnings)
        EXPECT_EQ(warning.find("returned null"), std::string::npos) << warning;
    // A stack left behind by a dead hero, or a second one made for a new hero, would push the
    // count above 15.
    int stacks = 0;
    for (auto all = m.F().GetAll<Behavior_PowerupStack>(); all.Next();) ++stacks;
    EXPECT_EQ(stacks, 15) << "one stack a mind";
}

TEST(LastManStanding, TheDeathCircleIsOnlyKnownInItsOwnMode) {
    MatchFixture m;
    auto mode = std::make_shared<LastManStanding>("lms");
    m.Start(mode, 1);
    m.JoinAll(1);
    m.Tick();
    EXPECT_EQ(TrainingAIMind::DeathCircle(), EntityRef::None);
    // With no circle to be outside of, even a point far off counts as safe.
    EXPECT_TRUE(TrainingAIMind::SafeFromDeathCircle({kit::FP(1000), kit::FP(1000)}));
    EXPECT_NE(std::find(m.warnings.begin(), m.warnings.end(), "No death circle found"), m.warnings.end());
}

/// Red attacks, blue defends.
struct BombMatch : MatchFixture {
    TeamDataLink red = Add(std::make_shared<TeamData>("red"));
    TeamDataLink blue = Add(std::make_shared<TeamData>("blue"));
    std::shared_ptr<BombDefusal> mode = std::make_shared<BombDefusal>("bomb");
    BombMatch() {
        MapExtraData::TeamMapData teams;
        teams.spawnPoints = {{{{0, 0}, {1, 0}}}, {{{0, 20}, {1, 20}}}};
        mapData->bombDefusalData = teams;
        mode->teams = {{BombDefusal::Side::Attacking, red, {}}, {BombDefusal::Side::Defending, blue, {}}};
        mode->scoreGoal = {BombDefusal::ScoreGoal::GoalType::BestOf, 3};
        mode->roundStartTime = kit::FP::Half;
        mode->roundEndTime = kit::FP::Half;
        mode->roundTimerInSeconds = kit::FP(1);
    }
    // False in the other phases of a round, so that a test can wait for play to begin and also for
    // it to stop.
    [[nodiscard]] bool Playing() {
        return BombDefusal::State().roundState.Playing.stateType == GameRulesState_BombDefusalRoundStateType::Playing;
    }
    // Takes the index into the mode's teams, not a BombDefusal::Side. The result is a separate
    // vector, so a caller can kill its heroes while looping over it.
    std::vector<sim::Character*> Side(std::int32_t team) {
        std::vector<sim::Character*> heroes;
        for (sim::Character* hero : Heroes())
            if (TeamModes::TeamOf(F().GetMind(hero->Fields.Mind)) == team) heroes.push_back(hero);
        return heroes;
    }
};

TEST(BombDefusal, RoundsEndByEliminationOrByTimeAndBestOfThreeNeedsTwo) {
    BombMatch m;
    m.Start(m.mode, 4);
    m.JoinAll(4);
    m.Tick();
    EXPECT_EQ(BombDefusal::State().roundNumber, 1);
    EXPECT_FALSE(m.F().Global()->EnableInput);
    ASSERT_TRUE(m.TickUntil([&] { return m.Playing(); }, 60));
    EXPECT_TRUE(m.F().Global()->EnableInput);
    EXPECT_NE(m.F().GetActiveObject(BombDefusal::State().roundState.Playing.bomb), nullptr) << "the bomb is placed";

    for (sim::Character* defender : m.Side(1)) m.Kill(defender, nullptr);
    m.Tick();
    EXPECT_EQ(BombDefusal::State().teamScores.Scores[0], 1) << "defenders eliminated: the attackers score";
    EXPECT_EQ(BombDefusal::State().roundState.RoundEnd.reason, BombDefusal::Reason::EliminatedDefenders);
    ASSERT_TRUE(m.TickUntil([&] { return BombDefusal::State().roundNumber == 2; }, 60));
    ASSERT_TRUE(m.TickUntil([&] { return m.Playing(); }, 60));
    ASSERT_EQ(m.Heroes().size(), 4u) << "everyone is back for the next round";

    // Nobody acts in round 2, so only the round timer of one second can end it; 70 ticks leave a
    // small margin.
    ASSERT_TRUE(m.TickUntil([&] { return !m.Playing(); }, 70));
    EXPECT_EQ(BombDefusal::State().roundState.RoundEnd.reason, BombDefusal::Reason::TimerExpired);
    EXPECT_EQ(BombDefusal::State().teamScores.Scores[1], 1) << "time out: the defenders score";
    ASSERT_TRUE(m.TickUntil([&] { return BombDefusal::State().roundNumber == 3; }, 60));
    ASSERT_TRUE(m.TickUntil([&] { return m.Playing(); }, 60));
    for (sim::Character* attacker : m.Side(0)) m.Kill(attacker, nullptr);
    m.Tick();
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.winnerTeams[0]._id, LinkedAsset(m.blue)->Id());
    EXPECT_EQ(m.winnerTeams[1]._id, 0);
    EXPECT_EQ(m.Count(EventGameEnded_BombDefusal::EventId), 1);
}

TEST(BombDefusal, ScoreGoalThresholds) {
    struct Case {
        BombDefusal::ScoreGoal goal;
        std::int32_t threshold;
    };
    // Best-of rounds half the count up: 5 gives 3 and 4 gives 2. First-to takes the value as it
    // is.
    for (const Case& c : {Case{{BombDefusal::ScoreGoal::GoalType::BestOf, 5}, 3},
                          Case{{BombDefusal::ScoreGoal::GoalType::BestOf, 4}, 2},
                          Case{{BombDefusal::ScoreGoal::GoalType::FirstTo, 4}, 4}})
        EXPECT_EQ(c.goal.Threshold(), c.threshold);
    const BombDefusal::ScoreGoal unknown{static_cast<BombDefusal::ScoreGoal::GoalType>(7), 1};
    EXPECT_THROW((void)unknown.Threshold(), std::runtime_error);
}

TEST(BombDefusal, SidesListTheirTeamsInOrderAndAnUnknownSideIsAnError) {
    BombMatch m;
    m.mode->teams.push_back({BombDefusal::Side::Attacking, m.red, {}});
    const auto attackers = m.mode->TeamsOf(BombDefusal::Side::Attacking);
    ASSERT_EQ(attackers.size(), 2u);
    // The index is the place in the mode's full list of teams, so the second attacker reports 2
    // and not 1.
    EXPECT_EQ(attackers[0].teamIdx, 0);
    EXPECT_EQ(attackers[1].teamIdx, 2);
    EXPECT_EQ(m.mode->TeamsOf(BombDefusal::Side::Defending).size(), 1u);
    try {
        (void)m.mode->TeamsOf(static_cast<BombDefusal::Side>(7));
        // Reached only when nothing was thrown; the catch is written out because the text of the
        // error is checked too.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unhandled side 7");
    }
}

TEST(BombDefusal, WithoutAttackersNoBombIsPlacedAndTheRoundEndsNormally) {
    BombMatch m;
    m.mode->teams[0].side = BombDefusal::Side::Defending;
    m.Start(m.mode, 2);
    m.JoinAll(2);
    ASSERT_TRUE(m.TickUntil([&] { return m.F().Global()->GameRules.Initialized && m.Playing(); }, 80));
    EXPECT_EQ(BombDefusal::State().roundState.Playing.bomb, EntityRefActiveObject{});
    // With no attackers present, their side counts as eliminated from the start, so a single tick
    // of play ends the round.
    m.Tick();
    EXPECT_EQ(BombDefusal::State().roundState.RoundEnd.reason, BombDefusal::Reason::EliminatedAttackers);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
}

TEST(Singleplayer, AnyObjectiveWinsAndThePlayerComesBackAtOnce) {
    MatchFixture m;
    auto mode = std::make_shared<Singleplayer>("sp");
    auto time = std::make_shared<TimeElapses>("ten-seconds");
    time->seconds = kit::FP(1);
    auto foes = std::make_shared<TeamDies>("foes-die");
    foes->team = Alignment_Union_Singleplayer_Team::Foe;
    auto friends = std::make_shared<TeamDies>("friends-die");
    friends->team = Alignment_Union_Singleplayer_Team::Friend;
    mode->objectives = {m.Add(std::static_pointer_cast<SingleplayerObjectiveTemplate>(time)),
                        m.Add(std::static_pointer_cast<SingleplayerObjectiveTemplate>(foes))};
    m.mapData->singleplayerData.spawnPoint = {kit::FP(3), kit::FP(4)};
    m.mapData->singleplayerData.bots = {
        {Alignment_Union_Singleplayer_Team::Foe, {kit::FP(9), kit::FP(9)}, {}, {}, m.constants->bots.mind, {}}};
    m.Start(mode, 1);
    m.Tick();
    EXPECT_FALSE(m.F().Global()->GameRules.Initialized) << "waits for player 0";
    m.JoinAll(1);
    m.Tick();
    ASSERT_EQ(m.Heroes().size(), 2u) << "the player and the map's bot, at once";
    Mind* player = m.Minds()[0];
    m.Kill(MindOps::Character(player), m.Minds()[1]);
    ASSERT_NE(MindOps::Character(player), nullptr) << "the player is back in the same frame";
    EXPECT_EQ(MindOps::Character(player)->Transform2D.Position, m.mapData->singleplayerData.spawnPoint);
    EXPECT_FALSE(m.Ended());
    ASSERT_TRUE(m.TickUntil([&] { return m.Ended(); }, 80)) << "won by time although the foe lives";
    EXPECT_EQ(m.won, std::optional{true});
}

TEST(Singleplayer, ADeathThatMeetsAFailureConditionLosesWithoutARespawn) {
    MatchFixture m;
    auto mode = std::make_shared<Singleplayer>("sp");
    auto friends = std::make_shared<TeamDies>("friends-die");
    friends->team = Alignment_Union_Singleplayer_Team::Friend;
    // The player is the only friend, so its one death meets the condition; with nothing in
    // objectives this is the only way for the match to end.
    mode->failureConditions = {m.Add(std::static_pointer_cast<SingleplayerObjectiveTemplate>(friends))};
    m.Start(mode, 1);
    m.JoinAll(1);
    m.Ticks(3);
    EXPECT_FALSE(m.Ended()) << "without objectives the match runs while the player lives";
    Mind* player = m.Minds()[0];
    m.Kill(MindOps::Character(player), nullptr);
    EXPECT_EQ(MindOps::Character(player), nullptr);
    m.Tick();
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.won, std::optional{false});
}

} // namespace
} // namespace sim
