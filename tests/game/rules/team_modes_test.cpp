/*
 * Checks how the team modes put players and bots into teams, score by team and turn down setups
 * they cannot play. A shared fixture gives team deathmatch, last team standing and bomb defusal
 * the same two teams and spawn points; a match test then builds a mode, sets extra data where
 * needed, starts the match, lets players join and ticks. Team membership is read back through
 * TeamModes, scores through the mode's State, and refusals show up as an error with no minds and
 * no active objects created.
 */
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/match_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace sim {
namespace {

using testing::MatchFixture;

/// A match of two teams, red (index 0) and blue (index 1), each with its own spawn points.
struct TwoTeams : MatchFixture {
    TeamDataLink red = Add(std::make_shared<TeamData>("red"));
    TeamDataLink blue = Add(std::make_shared<TeamData>("blue"));
    TwoTeams() {
        MapExtraData::TeamMapData teams;
        // The outer index is the team, so team 0 spawns along y = 0 and team 1 along y = 20, with
        // three points each.
        teams.spawnPoints = {{{{0, 0}, {1, 0}, {2, 0}}}, {{{0, 20}, {1, 20}, {2, 20}}}};
        mapData->teamDeathmatchData = teams;
        mapData->lastTeamStandingData = teams;
        mapData->bombDefusalData = teams;
    }
    // A hero whose mind has no team matches no index, since TeamOf then returns an empty optional.
    // Fallen heroes are included as long as they stay in the frame, as in last team standing.
    std::vector<sim::Character*> HeroesOf(std::int32_t team) {
        std::vector<sim::Character*> heroes;
        for (sim::Character* hero : Heroes())
            if (TeamModes::TeamOf(F().GetMind(hero->Fields.Mind)) == team) heroes.push_back(hero);
        return heroes;
    }
    std::vector<int> TeamSizes() {
        // PlayersPerTeam takes the number of teams but no frame, so the fixture's frame is made
        // the current one before the call.
        Frame::Current = &F();
        const TeamModes::TeamCounts counts = TeamModes::PlayersPerTeam(2);
        return {counts.begin(), counts.end()};
    }
    /// A mode of the two teams, played to `score`.
    template <class Mode>
    std::shared_ptr<Mode> Played(const char* guid, std::int32_t score) {
        // Fits the modes whose teams are plain links and whose goal is playToScore; bomb defusal
        // lists a side with each team and has to be filled in by hand.
        auto mode = std::make_shared<Mode>(guid);
        mode->teams = {red, blue};
        mode->playToScore = score;
        return mode;
    }
    /// Last team standing over the two teams, played to 5, with `bots` told by `extra`; all `players` join and
    /// one tick passes.
    void StartLastTeamStandingWithBots(LastTeamStanding::BotSettings bots, std::shared_ptr<GameRulesExtraData> extra,
                                       int players) {
        auto mode = Played<LastTeamStanding>("lts", 5);
        mode->botSettings = bots;
        config->gameRulesExtraData = std::move(extra);
        Start(mode, players);
        JoinAll(players);
        Tick();
    }
};

TEST(TeamDeathmatch, PartiesStayTogetherAndKillsScoreUntilATeamWins) {
    TwoTeams m;
    auto mode = m.Played<TeamDeathmatch>("tdm", 2);
    mode->respawnTime = kit::FP::Half;
    m.Start(mode, 4);
    for (int p = 0; p < 4; ++p) m.Join(p, p < 2 ? 0 : 1);
    m.Ticks(2);
    const auto minds = m.Minds();
    ASSERT_EQ(minds.size(), 4u);
    EXPECT_EQ(TeamModes::TeamOf(minds[0]), TeamModes::TeamOf(minds[1]));
    EXPECT_EQ(TeamModes::TeamOf(minds[2]), TeamModes::TeamOf(minds[3]));
    EXPECT_NE(TeamModes::TeamOf(minds[0]), TeamModes::TeamOf(minds[2]));
    ASSERT_EQ(m.Heroes().size(), 4u);

    // The team is read back because the parties are only known to be kept together, not which
    // index each gets.
    const std::int32_t killerTeam = TeamModes::TeamOf(minds[0]).value_or(-1);
    m.Kill(m.HeroesOf(1 - killerTeam)[0], minds[0]);
    m.Kill(m.HeroesOf(killerTeam)[1], minds[0]);
    EXPECT_EQ(std::count(m.infos.begin(), m.infos.end(), "Character died to a friendly - no points"), 1);
    m.Tick();
    EXPECT_EQ(TeamDeathmatch::State().TeamScores.Scores[killerTeam], 1) << "a team kill scores nothing";
    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 4; }, 40)) << "both are back after the respawn time";
    m.Kill(m.HeroesOf(1 - killerTeam)[0], minds[0]);
    m.Tick();
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.winnerTeam.value_or(AssetRef<TeamData>{})._id, LinkedAsset(killerTeam == 0 ? m.red : m.blue)->Id());
    // Three heroes were killed by minds[0], but the teammate is left out of its own kill count
    // too, not just out of the team score.
    EXPECT_EQ(minds[0]->Fields.GameRulesState.teamDeathmatch.kills, 2);
}

TEST(TeamDeathmatch, APartyIdOutOfRangeCountsAsNoneAndBotsFillTheTeamsEvenly) {
    TwoTeams m;
    auto mode = m.Played<TeamDeathmatch>("tdm", 50);
    m.config->gameRulesExtraData = std::make_shared<TeamDeathmatchExtraData>(1);
    m.Start(mode, 3);
    m.Join(0, 0);
    // Party 7 is not a usable id, so player 1 joins without a party. Players 0 and 2 share party 0
    // and form one team, and the single bot evens out the other: 2 and 2.
    m.Join(1, 7);
    m.Join(2, 0);
    m.Tick();
    ASSERT_EQ(m.Minds().size(), 4u);
    EXPECT_EQ(m.TeamSizes(), (std::vector<int>{2, 2}));
}

TEST(TeamModes, EmptyTeamListsAndMissingSpawnPointsAreRefusedBeforeAnythingIsCreated) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<GameRulesData>(TwoTeams&)> make;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no teams", [](TwoTeams&) { return std::make_shared<TeamDeathmatch>("mode"); }, "teams is empty"},
        {"five teams",
         [](TwoTeams& m) {
             auto mode = std::make_shared<LastTeamStanding>("mode");
             // Repeated teams are enough here, as only the length of the list, 5 against the 4
             // score slots, matters.
             mode->teams = {m.red, m.blue, m.red, m.blue, m.red};
             return mode;
         },
         "has more than 4 teams"},
        {"a team without spawn points",
         [](TwoTeams& m) {
             auto mode = std::make_shared<BombDefusal>("mode");
             mode->teams = {{BombDefusal::Side::Attacking, m.red, {}}, {BombDefusal::Side::Defending, m.blue, {}}};
             mode->scoreGoal.value = 1;
             // Leaves spawn points for team 0 alone, so the check has to walk all teams to find
             // that index 1 has none.
             m.mapData->bombDefusalData.spawnPoints.resize(1);
             return mode;
         },
         "The map has no bomb defusal spawn points for team 1"},
    };
    for (const auto& c : cases) {
        TwoTeams m;
        // An entry among the permanents gives the map something to spawn, so finding no active
        // object shows that the refusal came first.
        m.mapData->spawnPermanents.push_back({});
        m.Start(c.make(m), 2);
        m.JoinAll(2);
        m.Ticks(3);
        EXPECT_FALSE(m.F().Global()->GameRules.Initialized) << c.name;
        EXPECT_TRUE(m.Minds().empty()) << c.name;
        EXPECT_FALSE(m.F().GetAllActiveObjects().Next()) << c.name;
        ASSERT_FALSE(m.errors.empty()) << c.name;
        EXPECT_NE(m.errors.back().find(c.error), std::string::npos) << c.name << ": " << m.errors.back();
    }
}

TEST(TeamModes, MoreMindsThanTheFrameHoldsAreRefusedBeforeAnythingIsCreated) {
    // With 4 players, 20 bots make 24 minds and 13 make 17, both beyond the 15 that fit. The
    // largest 32-bit value plus 4 would not fit its type, so the limit has to hold without relying
    // on a plain sum.
    constexpr int huge = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        std::function<std::shared_ptr<GameRulesData>(TwoTeams&)> make;
        std::shared_ptr<GameRulesExtraData> extra;
    };
    const auto teamDeathmatch = [](TwoTeams& m) {
        auto mode = std::make_shared<TeamDeathmatch>("mode");
        mode->teams = {m.red, m.blue};
        return mode;
    };
    const auto lastTeamStanding = [](LastTeamStanding::BotSettings bots) {
        return [bots](TwoTeams& m) {
            auto mode = std::make_shared<LastTeamStanding>("mode");
            mode->teams = {m.red, m.blue};
            mode->botSettings = bots;
            return mode;
        };
    };
    const auto bombDefusal = [](TwoTeams& m) {
        auto mode = std::make_shared<BombDefusal>("mode");
        mode->teams = {{BombDefusal::Side::Attacking, m.red, {}}, {BombDefusal::Side::Defending, m.blue, {}}};
        mode->scoreGoal.value = 1;
        return mode;
    };
    const std::vector<Case> cases = {
        {"team deathmatch", teamDeathmatch, std::make_shared<TeamDeathmatchExtraData>(20)},
        {"team deathmatch, a huge count", teamDeathmatch, std::make_shared<TeamDeathmatchExtraData>(huge)},
        {"last team standing", lastTeamStanding(LastTeamStanding::BotSettings::NoBots),
         std::make_shared<LastTeamStandingExtraData>(20)},
        {"last team standing, a huge count", lastTeamStanding(LastTeamStanding::BotSettings::NoBots),
         std::make_shared<LastTeamStandingExtraData>(huge)},
        {"players against bots", lastTeamStanding(LastTeamStanding::BotSettings::PlayersVsBots),
         std::make_shared<PlayersVsBotsExtraData>(13)},
        {"bomb defusal", bombDefusal, std::make_shared<BombDefusalExtraData>(20)},
        {"bomb defusal, a huge count", bombDefusal, std::make_shared<BombDefusalExtraData>(huge)},
    };
    for (const auto& c : cases) {
        TwoTeams m;
        m.mapData->spawnPermanents.push_back({});
        m.config->gameRulesExtraData = c.extra;
        m.Start(c.make(m), 4);
        m.JoinAll(4);
        m.Ticks(3);
        EXPECT_FALSE(m.F().Global()->GameRules.Initialized) << c.name;
        EXPECT_TRUE(m.Minds().empty()) << c.name;
        EXPECT_FALSE(m.F().GetAllActiveObjects().Next()) << c.name << ": a permanent a tick";
        ASSERT_FALSE(m.errors.empty()) << c.name;
        EXPECT_NE(m.errors.back().find("This has been configured to allocate too many minds"), std::string::npos)
            << c.name << ": " << m.errors.back();
    }
}

TEST(TeamModes, TeamsAtTheGoalComeInIndexOrderAndOnlyFourTeamsScore) {
    struct Case {
        std::array<std::int32_t, 4> scores;
        std::size_t teams;
        std::int32_t goal;
        std::vector<std::int32_t> reached;
    };
    // The goal is reached at or above it, so 4 counts for a goal of 3. A score outside the given
    // teams is ignored, as with the 9 in the third slot for 2 teams. Six teams are cut down to the
    // 4 slots that TeamScores has, and a goal of 0 is met by scores of 0.
    for (const Case& c :
         {Case{{3, 3, 0, 0}, 2, 3, {0, 1}}, Case{{1, 4, 0, 0}, 2, 3, {1}}, Case{{0, 0, 0, 0}, 2, 1, {}},
          Case{{0, 0, 9, 0}, 2, 3, {}}, Case{{5, 5, 5, 5}, 6, 5, {0, 1, 2, 3}}, Case{{0, 0, 0, 0}, 3, 0, {0, 1, 2}}}) {
        TeamScores scores;
        for (std::int32_t i = 0; i < TeamScores::ScoresSize; ++i)
            scores.Scores[i] = c.scores[static_cast<std::size_t>(i)];
        const auto reached = TeamModes::TeamsAtGoal(scores, c.teams, c.goal);
        EXPECT_EQ(std::vector<std::int32_t>(reached.begin(), reached.end()), c.reached)
            << c.teams << " teams, goal " << c.goal;
    }
}

TEST(LastTeamStanding, RoundsEndWhenOneTeamIsLeftAndTheFirstToTheTargetWins) {
    TwoTeams m;
    auto mode = m.Played<LastTeamStanding>("lts", 2);
    mode->roundStartTime = kit::FP::Half;
    m.Start(mode, 4);
    m.JoinAll(4);
    m.Tick();
    EXPECT_EQ(LastTeamStanding::State().RoundNumber, 1);
    EXPECT_EQ(m.TeamSizes(), (std::vector<int>{2, 2}));
    // Playing is one of several states in GameState, told apart by the tag; the count-down before
    // a round answers false.
    auto playing = [&] {
        return LastTeamStanding::State().GameState.Playing.UnionTag ==
               GameRulesState_LastTeamStandingState_Playing::ThisTag;
    };
    ASSERT_TRUE(m.TickUntil(playing, 40));
    ASSERT_EQ(m.Heroes().size(), 4u);

    for (int round = 1; round <= 2; ++round) {
        const auto blue = m.HeroesOf(1);
        ASSERT_EQ(blue.size(), 2u) << "round " << round;
        // The first kill leaves one blue hero, so the round goes on; it ends with the second,
        // though that one has no killer, because the round depends on who still stands and not on
        // kills.
        m.Kill(blue[0], m.F().GetMind(m.HeroesOf(0)[0]->Fields.Mind));
        EXPECT_EQ(m.Heroes().size(), 4u) << "a fallen hero stays on its revive point";
        EXPECT_TRUE(m.F().GetAllResurrectionPoints().Next());
        m.Tick();
        EXPECT_TRUE(m.F().Global()->EnableInput) << "one blue hero still stands";
        m.Kill(blue[1], nullptr);
        m.Tick();
        // Red wins each round, so its score equals the round number: 1, then 2.
        EXPECT_EQ(LastTeamStanding::State().TeamScores.Scores[0], round);
        EXPECT_FALSE(m.F().Global()->EnableInput);
        // The second win meets playToScore and ends the match, so there is no third round to wait
        // for.
        if (round == 2) break;
        EXPECT_EQ(m.Count(EventRoundEnded::EventId), 1);
        ASSERT_TRUE(m.TickUntil([&] { return LastTeamStanding::State().RoundNumber == 2; }, 200));
        EXPECT_FALSE(m.F().GetAllResurrectionPoints().Next()) << "the clean-up removed the revive points";
        ASSERT_TRUE(m.TickUntil(playing, 60));
        EXPECT_TRUE(m.F().Global()->EnableInput);
    }
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.winnerTeam.value_or(AssetRef<TeamData>{})._id, LinkedAsset(m.red)->Id());
    EXPECT_EQ(m.Count(EventRoundStarted::EventId), 2);
}

TEST(LastTeamStanding, PlayersAgainstBotsAndBotsAgainstBots) {
    {
        TwoTeams m;
        m.StartLastTeamStandingWithBots(LastTeamStanding::BotSettings::PlayersVsBots,
                                        std::make_shared<PlayersVsBotsExtraData>(4), 3);
        // Players form team 0 and bots team 1 whatever the sizes, so 3 against 4 is not evened
        // out.
        for (Mind* mind : m.Minds()) EXPECT_EQ(TeamModes::TeamOf(mind), MindOps::TemplateIs<PlayerMind>(mind) ? 0 : 1);
        EXPECT_EQ(m.TeamSizes(), (std::vector<int>{3, 4}));
    }
    {
        TwoTeams m;
        m.StartLastTeamStandingWithBots(LastTeamStanding::BotSettings::BotsVsBots,
                                        std::make_shared<BotsVsBotsExtraData>(5), 2);
        std::vector<std::int32_t> teams;
        for (Mind* mind : m.Minds()) teams.push_back(TeamModes::TeamOf(mind).value_or(-1));
        // Five minds stand for the five bots asked for, although two players joined; they go to
        // the teams in turn.
        EXPECT_EQ(teams, (std::vector<std::int32_t>{0, 1, 0, 1, 0}));
    }
}

TEST(LastTeamStanding, AbsentPlayersAreReplacedByBotsAfterTheTimeOut) {
    TwoTeams m;
    auto mode = m.Played<LastTeamStanding>("lts", 5);
    m.constants->gameStartTimeout = kit::FP::Zero;
    m.Start(mode, 4);
    m.Join(0);
    m.Join(3);
    m.Ticks(120);
    ASSERT_TRUE(m.F().Global()->GameRules.Initialized);
    // Players 0 and 3 joined; one bot for each of the absent players 1 and 2 brings the match back
    // to 4, split evenly.
    EXPECT_EQ(m.Minds().size(), 4u);
    EXPECT_EQ(m.TeamSizes(), (std::vector<int>{2, 2}));
}

} // namespace
} // namespace sim
