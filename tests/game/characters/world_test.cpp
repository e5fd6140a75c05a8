/*
 * Checks the things that stand in the world beside the characters: revive points, brushes,
 * collectibles, variables and object handles. Entities are created, changed or destroyed between
 * PreSimulatePrepare and PostSimulateCleanup, and ticks then let contacts and timers take effect.
 * Before static helpers are used outside such a bracket, Frame::Current is pointed at the match's
 * frame. Three of the areas share the Teams setup, since their rules depend on who is friend and
 * who is enemy.
 */
#include "sim/game/characters/character.h"
#include "sim/game/world/active_object.h"
#include "sim/game/world/collectible.h"
#include "sim/game/world/resurrection_point.h"
#include "sim/game/world/variables.h"
#include "sim/game/world/visibility.h"
#include "sim/state/entity_behaviors.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/world_fixture.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

using testing::WorldMatch;

/// Three heroes: 0 and 2 on one team, 1 on the other; dead heroes stay in the frame.
struct Teams : WorldMatch {
    // Runs before Play, so a test can still change the config or the spawn points after
    // construction. By default hero 1 stands 20 away, clear of the revive point at the origin.
    Teams() {
        constants->resurrectionPointConfig = std::make_shared<ExtraConstants::ResurrectionPointConfig>();
        constants->resurrectionPointConfig->colliderRadius = kit::FP::One;
        constants->resurrectionPointConfig->lifetimeInSeconds = kit::FP(2);
        constants->resurrectionPointConfig->timeToActivateInSeconds = kit::FP::Half;
        mode->spawns = {{0, 0}, {0, 20}, {4, 0}};
    }
    /// Hero 0 falls and leaves a revive point.
    void KillHeroZero() {
        // Health and revive point are set in one bracket, so the point already exists when the
        // tick closes. The fallen hero has to stay in the frame, because reviving brings back that
        // same character.
        F().PreSimulatePrepare();
        testing::SetHealth(&Hero(0)->_entity, kit::FP::Zero);
        ResurrectionPointOps::Spawn(Hero(0));
        F().PostSimulateCleanup();
    }
    [[nodiscard]] bool PointLives() { return F().GetAllResurrectionPoints().Next(); }
};

TEST(RevivePoints, ATeammateStandingOnThePointRevivesTheFallen) {
    Teams m;
    m.Play(3);
    m.KillHeroZero();
    EXPECT_EQ(m.F().Global()->Players[0].State, Player_state::Dead);
    // Hero 2 walks from x = 4 towards the origin at speed 4. It needs less than a second to reach
    // the point and half a second to activate it, which fits within the lifetime of 2 seconds.
    m.Press(2, {}, {-1, 0});
    // A point disappears both when it is used and when it expires, so this wait alone proves
    // nothing. The health, the player state and the two events below show which of them happened.
    ASSERT_TRUE(m.TickUntil([&] { return !m.PointLives(); }, 200));
    Frame::Current = &m.F();
    EXPECT_TRUE(CharacterOps::IsAlive(m.Hero(0))) << "fresh health from the spawn effects";
    EXPECT_EQ(m.F().Global()->Players[0].State, Player_state::Alive);
    EXPECT_EQ(m.Count(EventReviveCompleted::EventId), 1);
    EXPECT_EQ(m.Count(EventReviveCompletedWithCharacterInfo::EventId), 1);
    EXPECT_EQ(m.Hero(0)->Transform2D.Position, (kit::FPVector2{0, 0})) << "the fallen stays pinned to the point";
}

TEST(RevivePoints, AnUnattendedPointExpiresWithItsCharacter) {
    Teams m;
    m.constants->resurrectionPointConfig->lifetimeInSeconds = kit::FP::One;
    // 78643/65536 is about 1.2, so the enemy's path runs slightly to the side of the fallen hero's
    // centre.
    m.mode->spawns[1] = {kit::FP::FromRaw(78643), 3};
    m.Play(3);
    m.KillHeroZero();
    m.Press(1, {}, {0, -1});
    // The lifetime of one second ends between 52 and 62 ticks. The enemy walks 3 units at speed 4
    // and so is past the origin by the first check, having neither revived the hero nor ended the
    // point early.
    m.Ticks(52);
    EXPECT_LT(m.Hero(1)->Transform2D.Position.Y, kit::FP::Zero) << "an enemy crosses the point";
    EXPECT_TRUE(m.PointLives());
    m.Ticks(10);
    EXPECT_FALSE(m.PointLives());
    EXPECT_EQ(m.Hero(0), nullptr) << "expired: the fallen is removed for good";
    EXPECT_EQ(m.Count(EventReviveCompleted::EventId), 0);
}

TEST(Brushes, HideCharactersFromTheOtherSideUntilRevealed) {
    Teams m;
    auto brush = m.Make<testing::TestBrush>("brush");
    m.Play(3);
    m.F().PreSimulatePrepare();
    // The brush is a trigger box around hero 0. Hero 2 at (4, 0) stands outside it.
    ActiveObjectOps::Spawn({0, 0}, {}, {}, std::nullopt, 0, kit::Shape2D::Box({kit::FP(1), kit::FP(1)}), kit::FP::One,
                           {}, true, {WorldMatch::LinkTo<BehaviorTemplate>(brush)}, nullptr);
    m.F().PostSimulateCleanup();
    // The contact has to be found in a tick before inBrush and the visibility model reflect it.
    m.Ticks(2);
    Frame::Current = &m.F();
    sim::Character* hider = m.Hero(0);
    Mind* friendMind = m.F().GetMind(m.Hero(2)->Fields.Mind);
    Mind* enemyMind = m.F().GetMind(m.Hero(1)->Fields.Mind);
    Visibility& model = Visibility::Instance();
    EXPECT_TRUE(hider->Fields.inBrush);
    EXPECT_FALSE(m.Hero(2)->Fields.inBrush);
    EXPECT_FALSE(model.IsHidingButVisible(hider->GetRef(), enemyMind));
    EXPECT_TRUE(model.IsHidingButVisible(hider->GetRef(), friendMind)) << "its own side reveals the brush";

    // Repeated requests without a viewer must reuse a view. Two sides and the viewerless case
    // account for the bound of three.
    for (int i = 0; i < 50; ++i) (void)model.ViewFor(nullptr);
    EXPECT_LE(model.SubjectiveViewCount(), 3u) << "viewers of one side share a view";

    m.F().PreSimulatePrepare();
    CharacterOps::AddEffect(hider, m.Make<testing::TestCantHide>("cant-hide").get());
    m.F().PostSimulateCleanup();
    // The new effect reaches the visibility model only with a tick, so the enemy's answer is asked
    // again after it.
    m.Tick();
    Frame::Current = &m.F();
    EXPECT_TRUE(model.IsActivelyRevealed(hider->GetRef()));
    EXPECT_TRUE(model.IsHidingButVisible(hider->GetRef(), enemyMind)) << "who cannot hide reveals the brush";
}

TEST(Collectibles, GoToAFriendOfTheirOwnerOnly) {
    Teams m;
    auto boost = m.Make<testing::TestSpeedModifier>("boost");
    auto powerup = m.Make<CharacterEffectPowerup>("powerup");
    powerup->effect = WorldMatch::LinkTo<BehaviorTemplate>(boost);
    m.mode->spawns = {{0, 0}, {0, 3}, {3, 0}};
    m.Play(3);
    // Places a pickup owned by hero 0's mind. The trigger flag is set after the body is assigned,
    // because the assignment replaces the whole body and would discard an earlier flag.
    const auto place = [&](kit::FPVector2 at) {
        m.F().PreSimulatePrepare();
        Collectible* pickup = m.F().Create<Collectible>();
        pickup->Fields.Template = AssetRef<CollectibleData>(powerup.get());
        pickup->Fields.Owner = m.Hero(0)->Fields.Mind;
        pickup->Transform2D.Position = at;
        pickup->DynamicBody = kit::PhysicsBody2D::CreateKinematic(kit::Shape2D::Circle(kit::FP::Half), {});
        pickup->DynamicBody.SetTrigger(true);
        m.F().PostSimulateCleanup();
    };
    // This is exactly where enemy hero 1 stands, so the pickup is left because of the side and not
    // because of the distance.
    place({0, 3});
    m.Ticks(2);
    Frame::Current = &m.F();
    EXPECT_TRUE(m.F().GetAllCollectibles().Next()) << "an enemy of the owner leaves it";
    EXPECT_FALSE(Entity::HasComponent(&m.Hero(1)->_entity, "boost"));
    m.F().PreSimulatePrepare();
    auto first = m.F().GetAllCollectibles();
    ASSERT_TRUE(first.Next());
    // The refused pickup is destroyed by hand. Otherwise it would still be in the frame, and the
    // search after the second placement could not show that the new one was collected.
    m.F().DestroyEntity(&first.Current->_entity);
    m.F().PostSimulateCleanup();
    place({3, 0});
    m.Ticks(2);
    Frame::Current = &m.F();
    EXPECT_FALSE(m.F().GetAllCollectibles().Next()) << "a teammate of the owner collects it";
    EXPECT_TRUE(Entity::HasComponent(&m.Hero(2)->_entity, "boost"));
}

TEST(Variables, AreFoundByTheirTemplateAndGoneOnceDeleted) {
    WorldMatch m;
    auto killer = m.Make<MindVariableTemplate>("killer");
    auto lookalike = m.Make<MindVariableTemplate>("lookalike");
    m.Play(1);
    const EntityRefMind mind = m.Hero(0)->Fields.Mind;
    m.F().PreSimulatePrepare();
    killer->Create();
    killer->Set(mind);
    EXPECT_EQ(killer->Get(), mind);
    // Reading a variable that was never created returns an empty mind and logs an error, and does
    // not throw.
    EXPECT_EQ(lookalike->Get(), EntityRefMind{}) << "another asset is another variable";
    // The variable already exists, so this call only logs an error. After Delete a new one can be
    // created within the same tick, although the deleted entity is cleared away only when the tick
    // closes.
    killer->Create();
    killer->Delete();
    killer->Create();
    EXPECT_EQ(killer->Get(), EntityRefMind{}) << "the new variable starts empty";
    m.F().PostSimulateCleanup();
    // The whole list is compared, so it also shows that creating again after Delete logs nothing.
    EXPECT_EQ(m.errors,
              (std::vector<std::string>{"Variable does not exist: lookalike", "Variable already exists: killer"}));
    int live = 0;
    for (auto it = m.F().GetAllMindVariables(); it.Next();) ++live;
    EXPECT_EQ(live, 1) << "the deleted one is gone at the end of the tick";
}

TEST(Objects, AnswerForStaticDynamicAndNone) {
    WorldMatch m;
    m.Play(1);
    Frame::Current = &m.F();
    EXPECT_EQ(Object::Static(5), Object::Static(5));
    // The number 5 is the same in both, but a static and a dynamic handle never compare equal.
    EXPECT_NE(Object::Static(5), Object::Dynamic(EntityRef{5, 1, EntityTypes::Character}));
    EXPECT_FALSE(Object::none.Exists());
    EXPECT_EQ(Object::none.GetAlignment().hasValue, false);
    // The empty handle can be asked whether it exists and which side it is on, but asking for a
    // position or adding a component throws.
    EXPECT_THROW((void)Object::none.Position(), std::invalid_argument);
    EXPECT_THROW((void)Object::none.AddComponent(m.health.get()), std::invalid_argument);
    const Object hero = Object::Dynamic(m.Hero(0)->_entity._ref);
    EXPECT_EQ(hero.Position(), (kit::FPVector2{0, 0}));
    // At rotation 0, forward is the positive Y axis.
    EXPECT_EQ(hero.Forward(), (kit::FPVector2{0, 1}));
    EXPECT_TRUE(hero.GetAlignment().hasValue);
    m.F().PreSimulatePrepare();
    m.Hero(0)->_entity.Destroy();
    m.F().PostSimulateCleanup();
    Frame::Current = &m.F();
    // The handle stores a reference and not a pointer, so it outlives its entity. It still reports
    // itself as dynamic, but no longer exists and returns a null entity.
    EXPECT_FALSE(hero.Exists());
    EXPECT_TRUE(hero.IsDynamic());
    EXPECT_EQ(hero.GetEntity(), nullptr);
}

} // namespace
} // namespace sim
