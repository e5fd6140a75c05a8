// Every mode played to its end by the players' own inputs: the heroes aim and shoot, walk onto revive points,
// and the modes score, run their rounds and raise their events from what the shots do.
#include "sim/game/characters/character.h"
#include "sim/game/minds/scripted_bots.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/shootout.h"

#include <gtest/gtest.h>

#include <optional>

namespace sim {
namespace {

using testing::Shootout;

/// Red (party 0) and blue (party 1) with their spawn points twenty apart.
struct TeamShootout : Shootout {
    TeamDataLink red = Add(std::make_shared<TeamData>("red"));
    TeamDataLink blue = Add(std::make_shared<TeamData>("blue"));
    TeamShootout() {
        MapExtraData::TeamMapData teams;
        // The same spawn points go to both team modes, since each reads its own entry of the map
        // data; index 0 and index 1 belong to the two teams.
        teams.spawnPoints = {{{{0, 0}, {3, 0}}}, {{{0, 20}, {3, 20}}}};
        mapData->teamDeathmatchData = teams;
        mapData->lastTeamStandingData = teams;
    }
    // Searches the minds for the one that belongs to player p. The result is -1 when there is no
    // such mind or it has no team, so check it before using it as an index.
    [[nodiscard]] std::int32_t TeamOfPlayer(int p) {
        for (Mind* mind : Minds())
            if (mind->Fields.State.PlayerMind.Player == p) return TeamModes::TeamOf(mind).value_or(-1);
        return -1;
    }
};

TEST(ModesInPlay, TeamDeathmatchIsWonByTheTeamWhoseShotsReachTheScore) {
    TeamShootout m;
    auto mode = std::make_shared<TeamDeathmatch>("tdm");
    mode->teams = {m.red, m.blue};
    mode->playToScore = 3;
    mode->respawnTime = kit::FP::Half;
    // The player numbers and the party list line up: player 0 gets party 0 and player 1 party 1,
    // which puts them on different teams.
    m.Begin(mode, 2, {0, 1});
    for (int tick = 0; tick < 1200 && !m.Ended(); ++tick) {
        m.Aim(1, 0);
        m.Idle(0);
        m.Tick();
    }
    ASSERT_TRUE(m.Ended());
    const std::int32_t shooterTeam = m.TeamOfPlayer(1);
    // Asserted and not merely expected, because the value indexes the scores below; 1 -
    // shooterTeam then gives the other of teams 0 and 1.
    ASSERT_GE(shooterTeam, 0);
    EXPECT_NE(shooterTeam, m.TeamOfPlayer(0));
    EXPECT_EQ(TeamDeathmatch::State().TeamScores.Scores[shooterTeam], 3);
    EXPECT_EQ(TeamDeathmatch::State().TeamScores.Scores[1 - shooterTeam], 0);
    EXPECT_EQ(m.winnerTeam.value_or(AssetRef<TeamData>{})._id, LinkedAsset(shooterTeam == 0 ? m.red : m.blue)->Id());
    // Each death of the target is worth one point, so 3 points match 3 deaths.
    EXPECT_EQ(m.Count(EventCharacterDied::EventId), 3);
    EXPECT_EQ(m.Count(EventGameEnded_TeamDeathmatch::EventId), 1);
}

TEST(ModesInPlay, LastManStandingPlacesTheShotDownAndCrownsTheLastOneIn) {
    Shootout m;
    auto mode = std::make_shared<LastManStanding>("lms");
    mode->livesPerPlayer = 2;
    mode->gameStartDelay = kit::FP::Half;
    mode->respawnTime = kit::FP::Half;
    m.Begin(mode, 3);
    // Player 0 shoots player 2 out first, then player 1.
    for (int tick = 0; tick < 2000 && !m.Ended(); ++tick) {
        // The minds are only created when the mode starts, so the size is checked before index 2
        // is read. Counting lives and not heroes keeps the aim on player 2 while it waits for its
        // respawn.
        const bool thirdIn =
            m.Minds().size() == 3 && m.Minds()[2]->Fields.GameRulesState.LastManStanding.livesRemaining > 0;
        m.Aim(0, thirdIn ? 2 : 1);
        m.Idle(1);
        m.Idle(2);
        m.Tick();
    }
    ASSERT_TRUE(m.Ended());
    const auto minds = m.Minds();
    ASSERT_EQ(minds.size(), 3u);
    EXPECT_EQ(m.winnerMind.value_or(EntityRefMind{}), minds[0]->GetRef());
    EXPECT_EQ(minds[0]->Fields.GameRulesState.LastManStanding.kills, 4);
    EXPECT_EQ(minds[2]->Fields.GameRulesState.LastManStanding.placement, 3) << "out first";
    EXPECT_EQ(minds[1]->Fields.GameRulesState.LastManStanding.placement, 2);
    EXPECT_EQ(minds[0]->Fields.GameRulesState.LastManStanding.livesRemaining, 2) << "never hit";
    EXPECT_EQ(m.Count(EventGameEnded_LastManStanding::EventId), 1);
}

TEST(ModesInPlay, LastTeamStandingRoundsAreWonByShootingAndAFallenTeammateIsRevivedByStandingOnItsPoint) {
    TeamShootout m;
    m.constants->resurrectionPointConfig = std::make_shared<ExtraConstants::ResurrectionPointConfig>();
    m.constants->resurrectionPointConfig->colliderRadius = kit::FP(1);
    // 30 seconds are far more than the at most 300 ticks allowed for the walk, so the point does
    // not expire under the reviver.
    m.constants->resurrectionPointConfig->lifetimeInSeconds = kit::FP(30);
    auto mode = std::make_shared<LastTeamStanding>("lts");
    mode->teams = {m.red, m.blue};
    mode->playToScore = 2;
    mode->roundStartTime = kit::FP::Half;
    // Players 0 and 2 are red, player 1 is blue.
    m.Begin(mode, 3, {0, 1, 0});
    // Heroes can already stand while the round start still counts down, so enabled input is waited
    // for as well.
    ASSERT_TRUE(m.TickUntil([&] { return m.Hero(0) && m.Hero(1) && m.Hero(2) && m.F().Global()->EnableInput; }, 200));
    ASSERT_EQ(m.TeamOfPlayer(0), m.TeamOfPlayer(2));
    const std::int32_t red = m.TeamOfPlayer(0);

    // Blue shoots player 0 down; it lies on a revive point.
    ASSERT_TRUE(m.TickUntil(
        [&] {
            // The condition also feeds the input: it is set anew at each call, and the wait ends
            // as soon as the fall of player 0 has created a point.
            m.Aim(1, 0);
            m.Idle(0);
            m.Idle(2);
            return m.F().GetAllResurrectionPoints().Next();
        },
        300));
    auto points = m.F().GetAllResurrectionPoints();
    // Next must succeed before Current is read; the position is then copied, so the walk does not
    // depend on the iterator.
    ASSERT_TRUE(points.Next());
    const kit::FPVector2 where = points.Current->Transform2D.Position;
    EXPECT_EQ(m.Count(EventResurrectionPointCreated::EventId), 1);

    // Player 2 walks onto it and stands there until player 0 is up again.
    m.Idle(1);
    // Blue has to cease fire before this walk: should player 2 fall as well, no red hero would be
    // left and the round would be lost before the revive.
    ASSERT_TRUE(m.TickUntil(
        [&] {
            m.Walk(2, where);
            return m.Count(EventReviveCompleted::EventId) == 1;
        },
        300));
    m.Tick();
    ASSERT_NE(m.Hero(0), nullptr);
    EXPECT_TRUE(CharacterOps::IsAlive(m.Hero(0)));
    Mind* reviver = nullptr;
    for (Mind* mind : m.Minds())
        if (mind->Fields.State.PlayerMind.Player == 2) reviver = mind;
    ASSERT_NE(reviver, nullptr);
    EXPECT_EQ(reviver->Fields.GameRulesState.LastTeamStanding.ReviveTeammateCount, 1);

    // Red shoots blue down in this round and the next, and wins.
    for (int tick = 0; tick < 2000 && !m.Ended(); ++tick) {
        // Red needs two round wins. Both red heroes shoot, and the cap of 2000 ticks spans the
        // round change in between.
        m.Aim(0, 1);
        m.Aim(2, 1);
        m.Idle(1);
        m.Tick();
    }
    ASSERT_TRUE(m.Ended());
    EXPECT_EQ(LastTeamStanding::State().TeamScores.Scores[red], 2);
    EXPECT_EQ(LastTeamStanding::State().TeamScores.Scores[1 - red], 0);
    EXPECT_EQ(m.Count(EventRoundEnded::EventId), 1) << "the round that wins the match ends the match instead";
    EXPECT_EQ(m.winnerTeam.value_or(AssetRef<TeamData>{})._id, LinkedAsset(red == 0 ? m.red : m.blue)->Id());
    EXPECT_EQ(m.Count(EventGameEnded_LastTeamStanding::EventId), 1);
}

TEST(ModesInPlay, AScenarioIsWonByShootingItsFoesAndLostByFallingToThem) {
    struct Case {
        bool playerShoots;
        bool won;
    };
    // The same scenario runs twice and differs only in the player's input: shooting back meets the
    // objective, standing idle lets the turret meet the failure condition.
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        Shootout m;
        auto mode = std::make_shared<Singleplayer>("sp");
        auto foes = std::make_shared<TeamDies>("foes-die");
        foes->team = Alignment_Union_Singleplayer_Team::Foe;
        auto friends = std::make_shared<TeamDies>("friends-die");
        friends->team = Alignment_Union_Singleplayer_Team::Friend;
        mode->objectives = {m.Add(std::static_pointer_cast<SingleplayerObjectiveTemplate>(foes))};
        mode->failureConditions = {m.Add(std::static_pointer_cast<SingleplayerObjectiveTemplate>(friends))};
        // A turret that fires its hero's gun from the bots' thinking time on.
        auto bot = std::make_shared<RegularFireBot>("turret");
        bot->every = 30;
        bot->inputIndex = 0;
        // The bot's entry links to this same hero data, so the gun has to be given to it before
        // the match begins.
        m.hero->initialAbilities = {Shootout::LinkTo(m.gun)};
        m.mapData->singleplayerData.spawnPoint = {kit::FP(0), kit::FP(0)};
        m.mapData->singleplayerData.bots = {{Alignment_Union_Singleplayer_Team::Foe,
                                             {kit::FP(0), kit::FP(8)},
                                             {},
                                             Shootout::LinkTo(m.hero),
                                             m.Add(std::static_pointer_cast<MindData>(bot)),
                                             {}}};
        m.Begin(mode, 1);
        for (int tick = 0; tick < 1200 && !m.Ended(); ++tick) {
            sim::Character* foe = nullptr;
            for (sim::Character* h : m.Heroes())
                if (h != m.Hero(0)) foe = h;
            // Starts out empty on each tick, so in the losing case and whenever either hero is
            // missing the player neither aims nor fires.
            InputStruct input;
            if (c.playerShoots && m.Hero(0) != nullptr && foe != nullptr) {
                // The vector points from the player to the foe and keeps its full length, (0, 8)
                // at the start; the magnitude is given separately as castMagnitude.
                input.UnnormalizedCastDirection_WorldCoordinates =
                    foe->Transform2D.Position - m.Hero(0)->Transform2D.Position;
                input.castMagnitude = kit::FP::One;
                input.isPressed[0] = true;
            }
            m.SetInput(0, input);
            m.Tick();
        }
        ASSERT_TRUE(m.Ended()) << c.playerShoots;
        EXPECT_EQ(m.won, std::optional{c.won});
        EXPECT_EQ(m.Count(EventGameEnded_Singleplayer::EventId), 1);
    }
}

} // namespace
} // namespace sim
