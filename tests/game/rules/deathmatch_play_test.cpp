#include "sim/behaviours/caster.h"
#include "sim/behaviours/damage.h"
#include "sim/game/abilities/ability_state.h"
#include "sim/game/abilities/spawn_object.h"
#include "sim/game/abilities/transitions.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/world_fixture.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using testing::WorldMatch;

/// Two players whose heroes shoot on a press: a shot that credits its caster and takes all of a hero's health.
struct Shootout : WorldMatch {
    std::shared_ptr<Deathmatch> deathmatch = std::make_shared<Deathmatch>("deathmatch");
    std::shared_ptr<Caster> caster = Make<Caster>("shot-caster");
    std::shared_ptr<DamageOnCollision> damage = Make<DamageOnCollision>("shot-damage");
    std::shared_ptr<SpawnObject> shot = Make<SpawnObject>("shot");
    std::shared_ptr<AbilityActiveState> fire = Make<AbilityActiveState>("fire");
    std::shared_ptr<DoneWithCooldown> done = Make<DoneWithCooldown>("done");
    std::shared_ptr<AbilityData> gun = Make<AbilityData>("gun");

    Shootout() {
        hero->addOnSpawn = {}; // the match gives every hero its health
        deathmatch->playToScore = 2;
        deathmatch->gameStartDelay = kit::FP::Half;
        deathmatch->respawnTime = kit::FP::Half;
        damage->damage = kit::FP(10);
        shot->speed = kit::FP(30);
        shot->collider = kit::Shape2D::Circle(kit::FP::FromRaw(16384));
        shot->isTrigger = true;
        shot->spawnTransform.distanceForward = kit::FP(1);
        shot->components = {LinkTo<BehaviorTemplate>(caster), LinkTo<BehaviorTemplate>(damage)};
        fire->onEnter = {LinkTo<AbilityEffectData>(shot)};
        fire->next = {
            {LinkTo<AbilityGraphTransition>(Make<TimeTransition>("now")), {}, LinkTo<AbilityGraphState>(done)}};
        done->cooldownInSeconds = kit::FP::Half;
        gun->behavior = LinkTo<AbilityGraphState>(fire);
        Start(deathmatch, 2);
        for (int p = 0; p < 2; ++p) {
            RuntimePlayer data;
            data.Template = LinkTo(hero);
            data.abilities = {LinkTo(gun)};
            JoinWith(p, data);
        }
    }
    /// Player `p` aims at the other hero and holds the trigger, or stands still when either is down.
    void Aim(int p) {
        sim::Character* self = Hero(p);
        sim::Character* other = Hero(1 - p);
        InputStruct input;
        if (self != nullptr && other != nullptr) {
            input.UnnormalizedCastDirection_WorldCoordinates = other->Transform2D.Position - self->Transform2D.Position;
            input.castMagnitude = kit::FP::One;
            input.isPressed[0] = true;
        }
        SetInput(p, input);
    }
};

TEST(Deathmatch, IsPlayedToItsEndByShootingWithRespawnsInBetween) {
    Shootout m;
    int deathsSeen = 0;
    int respawnsSeen = 0;
    bool bothUp = false;
    for (int tick = 0; tick < 900 && !m.Ended(); ++tick) {
        m.Aim(0);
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
    ASSERT_TRUE(m.winnerMind.has_value());
    EXPECT_EQ(*m.winnerMind, shooter->GetRef());
    EXPECT_EQ(shooter->Fields.GameRulesState.Deathmatch.kills, 2);
    EXPECT_EQ(target->Fields.GameRulesState.Deathmatch.deaths, 2);
    EXPECT_EQ(shooter->Fields.GameRulesState.Deathmatch.deaths, 0) << "its own shots never hit it";
    EXPECT_EQ(deathsSeen, 2);
    EXPECT_GE(respawnsSeen, 2) << "the first appearance, then back after the first death";
    EXPECT_EQ(m.Count(EventGameEnded_Deathmatch::EventId), 1);
}

} // namespace
} // namespace sim
