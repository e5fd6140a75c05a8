/*
 * Plays one deathmatch to its end through input alone: player 0 aims at player 1 on each tick,
 * player 1 gets empty input. The loop compares whether both heroes exist now with the tick before
 * and so counts deaths and respawns from outside, and the minds' own counters and the winner are
 * checked afterwards.
 */
#include "sim/game/rules/deathmatch.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/shootout.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

/// Two players whose heroes shoot on a press.
struct DeathmatchShootout : testing::Shootout {
    std::shared_ptr<Deathmatch> deathmatch = std::make_shared<Deathmatch>("deathmatch");
    DeathmatchShootout() {
        deathmatch->playToScore = 2;
        deathmatch->gameStartDelay = kit::FP::Half;
        deathmatch->respawnTime = kit::FP::Half;
        Begin(deathmatch, 2);
    }
};

TEST(Deathmatch, IsPlayedToItsEndByShootingWithRespawnsInBetween) {
    DeathmatchShootout m;
    int deathsSeen = 0;
    int respawnsSeen = 0;
    bool bothUp = false;
    // The cap of 900 ticks makes a match that never reaches its target fail the assertion below
    // instead of looping for ever.
    for (int tick = 0; tick < 900 && !m.Ended(); ++tick) {
        m.Aim(0, 1);
        m.SetInput(1, {});
        m.Tick();
        const bool up = m.Hero(0) != nullptr && m.Hero(1) != nullptr;
        if (bothUp && !up) ++deathsSeen;
        if (!bothUp && up && tick > 0) ++respawnsSeen;
        bothUp = up;
    }
    ASSERT_TRUE(m.Ended()) << "the shooter reaches the kill target";
    const Mind* shooter = m.Minds()[0];
    const Mind* target = m.Minds()[1];
    EXPECT_EQ(m.winnerMind.value_or(EntityRefMind{}), shooter->GetRef());
    EXPECT_EQ(shooter->Fields.GameRulesState.Deathmatch.kills, 2);
    EXPECT_EQ(target->Fields.GameRulesState.Deathmatch.deaths, 2);
    EXPECT_EQ(shooter->Fields.GameRulesState.Deathmatch.deaths, 0) << "its own shots never hit it";
    EXPECT_EQ(deathsSeen, 2);
    EXPECT_GE(respawnsSeen, 2) << "the first appearance, then back after the first death";
    EXPECT_EQ(m.Count(EventGameEnded_Deathmatch::EventId), 1);
}

} // namespace
} // namespace sim
