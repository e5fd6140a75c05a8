/*
 * Drives deathmatch through the match fixture, with deaths caused by direct Kill calls instead of
 * shots. A test sets the mode, map and extra data first, then starts the match, lets players join
 * and ticks; the results are read from the frame's global state, the minds' counters and the
 * collected events and errors. The refusal tests, one of which also covers last man standing,
 * check that a start which is turned down leaves no minds behind.
 */
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/match_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace sim {
namespace {

using testing::MatchFixture;

// The mode stays reachable as a member, so that a test can still change a setting after
// construction, as long as it does so before Start.
struct DeathmatchMatch : MatchFixture {
    std::shared_ptr<Deathmatch> mode = std::make_shared<Deathmatch>("deathmatch");
    DeathmatchMatch() {
        mode->playToScore = 2;
        mode->gameStartDelay = kit::FP(1);
        mode->respawnTime = kit::FP::Half;
    }
    /// Starts the mode with `bots` bots added and `players` players, all of whom join.
    void StartAndJoin(int bots, int players) {
        config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(bots);
        Start(mode, players);
        JoinAll(players);
    }
};

TEST(Deathmatch, IsPlayedToTheKillTargetWithRespawnsAndEndsOnce) {
    DeathmatchMatch m;
    m.StartAndJoin(1, 2);
    m.Tick();
    ASSERT_TRUE(m.F().Global()->GameRules.Initialized) << "everyone joined: the mode starts in the first frame";
    ASSERT_EQ(m.Minds().size(), 3u);
    EXPECT_FALSE(m.F().Global()->EnableInput) << "input is off during the count-down";
    EXPECT_TRUE(m.Heroes().empty());

    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 3; }, 70));
    EXPECT_EQ(m.F().Number, 61) << "the first heroes appear when the count-down is used up: sixty ticks of the "
                                   "rounded-down tick length fall just short of one second";
    EXPECT_TRUE(m.F().Global()->EnableInput);

    Mind* killer = m.Minds()[0];
    m.Kill(m.Heroes()[1], killer);
    EXPECT_EQ(m.Heroes().size(), 2u) << "the dead hero is gone at the end of the tick";
    ASSERT_TRUE(m.TickUntil([&] { return m.Heroes().size() == 3; }, 40)) << "and back after the respawn time";
    EXPECT_FALSE(m.Ended());
    m.Kill(m.Heroes()[1], killer);
    m.Tick();
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.winnerMind.value_or(EntityRefMind{}), killer->GetRef());
    EXPECT_EQ(m.Count(EventGameEnded_Deathmatch::EventId), 1);
    EXPECT_EQ(killer->Fields.GameRulesState.Deathmatch.kills, 2);
    EXPECT_FALSE(m.F().Global()->EnableInput);

    const auto deaths = m.Minds()[1]->Fields.GameRulesState.Deathmatch.deaths;
    m.Kill(m.Heroes()[1], killer);
    m.Ticks(3);
    EXPECT_EQ(m.Minds()[1]->Fields.GameRulesState.Deathmatch.deaths, deaths) << "after the end nothing is counted";
    EXPECT_EQ(m.Count(EventGameEnded_Deathmatch::EventId), 1);
}

TEST(Deathmatch, SelfAndUnattributedDeathsGiveNoKill) {
    DeathmatchMatch m;
    m.mode->gameStartDelay = kit::FP::Zero;
    m.Start(m.mode, 2);
    m.JoinAll(2);
    m.Ticks(2);
    ASSERT_EQ(m.Heroes().size(), 2u);
    Mind* self = m.Minds()[0];
    // The list is taken once, before the first kill: a hero's death removes it from a fresh list,
    // where index 1 would then no longer exist.
    const auto heroes = m.Heroes();
    m.Kill(heroes[0], self);
    m.Kill(heroes[1], nullptr);
    for (Mind* mind : m.Minds()) {
        EXPECT_EQ(mind->Fields.GameRulesState.Deathmatch.kills, 0);
        EXPECT_EQ(mind->Fields.GameRulesState.Deathmatch.deaths, 1);
    }
}

TEST(Deathmatch, AbsentPlayersAreReplacedByBotsAfterTheTimeOut) {
    DeathmatchMatch m;
    m.config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(3);
    m.constants->gameStartTimeout = kit::FP::Zero;
    m.Start(m.mode, 4);
    m.Join(0);
    m.Join(2);
    // The condition must still be false after 119 ticks; the single tick after it reaches frame
    // 120, so both sides of the limit are checked.
    ASSERT_FALSE(m.TickUntil([&] { return m.F().Global()->GameRules.Initialized; }, 119));
    m.Tick();
    EXPECT_TRUE(m.F().Global()->GameRules.Initialized) << "a time-out of 0 starts the mode in frame 120";
    EXPECT_EQ(m.F().Number, 120);
    int players = 0;
    int bots = 0;
    for (Mind* mind : m.Minds()) (MindOps::TemplateIs<PlayerMind>(mind) ? players : bots) += 1;
    EXPECT_EQ(players, 2);
    // Three bots are asked for and the absent players 1 and 3 are replaced by two more, which
    // makes 5.
    EXPECT_EQ(bots, 5);
}

TEST(FreeForAll, TooManyMindsAreRefusedBeforeAnythingIsCreatedHoweverManyBotsAreAskedFor) {
    // Both 10 + 6 and 12 + 4 give 16, one more than the 15 minds accepted elsewhere in these
    // tests. Adding 4 to the largest 32-bit value would overflow, so a plain sum could turn
    // negative and slip under the limit, while 1 + (huge - 1) lands exactly on that largest value.
    constexpr int huge = std::numeric_limits<std::int32_t>::max();
    const struct {
        bool lastManStanding;
        int players, addBots;
    } cases[] = {{false, 10, 6}, {false, 4, huge}, {false, 1, huge - 1}, {true, 12, 4}, {true, 4, huge}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.lastManStanding ? "last man standing, " : "deathmatch, ") + std::to_string(c.players) +
                     " players and " + std::to_string(c.addBots) + " bots");
        DeathmatchMatch m;
        // Without an entry here the check for active objects would prove nothing, as the map would
        // have no permanent to spawn.
        m.mapData->spawnPermanents.push_back({});
        if (c.lastManStanding) {
            m.config->gameRulesExtraData = std::make_shared<LastManStandingExtraData>(c.addBots);
            m.Start(std::make_shared<LastManStanding>("lms"), c.players);
        } else {
            m.config->gameRulesExtraData = std::make_shared<DeathmatchExtraData>(c.addBots);
            m.Start(m.mode, c.players);
        }
        m.JoinAll(c.players);
        m.Ticks(3);
        EXPECT_FALSE(m.F().Global()->GameRules.Initialized);
        EXPECT_TRUE(m.Minds().empty());
        EXPECT_EQ(m.F().GetAllActiveObjects().Next(), false) << "no permanent is spawned again and again";
        ASSERT_FALSE(m.errors.empty());
        EXPECT_NE(m.errors.back().find("This has been configured to allocate too many minds"), std::string::npos)
            << m.errors.back();
    }
}

TEST(Deathmatch, AMapWithoutWaypointsIsRefusedOnlyWhenTrainingBotsWouldPlay) {
    struct Case {
        const char* name;
        int addBots;
        bool started;
    };
    for (const Case& c : {Case{"bots to steer", 1, false}, Case{"players only", 0, true}}) {
        SCOPED_TRACE(c.name);
        DeathmatchMatch m;
        // The waypoints are cleared before the start, since the mode checks the map when it tries
        // to begin; two players alone need none.
        m.mapData->waypoints.clear();
        m.StartAndJoin(c.addBots, 2);
        m.Ticks(2);
        EXPECT_EQ(m.F().Global()->GameRules.Initialized, c.started);
        EXPECT_EQ(m.Minds().size(), c.started ? 2u : 0u) << "nothing is created before the refusal";
        if (!c.started) {
            ASSERT_FALSE(m.errors.empty());
            EXPECT_NE(m.errors.back().find("The map has no waypoints for the bots"), std::string::npos);
        }
    }
}

TEST(Deathmatch, FifteenMindsAreAccepted) {
    DeathmatchMatch m;
    // 10 players and 5 bots make exactly 15, the largest count let through; one mind more is
    // refused in the free-for-all test.
    m.StartAndJoin(5, 10);
    m.Tick();
    EXPECT_EQ(m.Minds().size(), 15u);
}

} // namespace
} // namespace sim
