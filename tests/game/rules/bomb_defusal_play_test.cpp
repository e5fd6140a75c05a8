// Bomb defusal played by the players' own inputs: the carrier walks onto the site and holds the plant button, a
// defender walks onto the planted bomb and holds the defuse button, or the fuse runs out; the mode scores, runs its
// rounds and raises its events from what the bomb does.
#include "platform/kit/fp_math.h"
#include "sim/behaviours/bomb.h"
#include "sim/behaviours/bomb_roles.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/team_modes.h"
#include "sim/game/world/linked_asset.h"
#include "sim/game/world/physics_material_data.h"
#include "sim/state/events.h"
#include "tests/game/fixtures/shootout.h"

#include <gtest/gtest.h>

#include <optional>

namespace sim {
namespace {

using testing::Shootout;

/// A bomb match of shooting heroes: attackers spawn at the origin, the one site lies ten to the east of them,
/// defenders spawn ten north of the site. Planting and defusing take half a second, the fuse four.
struct BombShootout : Shootout {
    TeamDataLink red = Add(std::make_shared<TeamData>("red"));
    TeamDataLink blue = Add(std::make_shared<TeamData>("blue"));
    TeamDataLink green = Add(std::make_shared<TeamData>("green"));
    std::shared_ptr<Bomb> bomb = Make<Bomb>("bomb");
    std::shared_ptr<CarryingBomb> carrying = Make<CarryingBomb>("carrying");
    std::shared_ptr<BombAttacker> attacker = Make<BombAttacker>("attacker");
    std::shared_ptr<BombDefender> defender = Make<BombDefender>("defender");
    std::shared_ptr<BombSite> site = Make<BombSite>("site");
    std::shared_ptr<PlantBomb> plant = Make<PlantBomb>("plant");
    std::shared_ptr<DefuseBomb> defuse = Make<DefuseBomb>("defuse");
    std::shared_ptr<PhysicsMaterialData> drag = Make<PhysicsMaterialData>("drag");
    std::shared_ptr<BombDefusal> mode = std::make_shared<BombDefusal>("bomb-defusal");
    const kit::FPVector2 siteAt{kit::FP(10), kit::FP(0)};

    BombShootout() {
        // Heroes stop when their player lets go, as the game's heroes do.
        drag->material.LinearDrag = kit::FP(10);
        hero->material = LinkTo(drag);
        constants->bombPlantInput = LinkTo<CharacterInput>(plant);
        constants->bombDefuseInput = LinkTo<CharacterInput>(defuse);
        bomb->bombCarryingEffect = LinkTo<BehaviorTemplate>(carrying);
        bomb->plantTimeInSeconds = kit::FP::Half;
        bomb->defuseTimeInSeconds = kit::FP::Half;
        bomb->fuseTimeInSeconds = kit::FP(4);
        carrying->duration = {kit::FP(2), Duration_Units::Frames};
        mode->teams = {TeamOn(BombDefusal::Side::Attacking, red), TeamOn(BombDefusal::Side::Defending, blue)};
        mode->scoreGoal = {BombDefusal::ScoreGoal::GoalType::BestOf, 3};
        mode->roundStartTime = kit::FP::Half;
        mode->roundEndTime = kit::FP::Half;
        mode->roundTimerInSeconds = kit::FP(30);
        mode->bomb.behaviors = {LinkTo<BehaviorTemplate>(bomb)};
        mode->bomb.collider = kit::Shape2D::Circle(kit::FP(1));
        MapExtraData::TeamMapData spawns;
        spawns.spawnPoints = {{{{0, 0}}}, {{{10, 10}}}, {{{0, -10}}}};
        mapData->bombDefusalData = spawns;
        kit::Map::StaticCollider area;
        area.Name = "site";
        area.AssetGuid = site->Guid();
        area.Collider.Shape = kit::Shape2D::Box({kit::FP(2), kit::FP(2)});
        area.Collider.Position = siteAt;
        area.Collider.IsTrigger = true;
        map->StaticColliders.push_back(area);
    }
    [[nodiscard]] BombDefusal::Team TeamOn(BombDefusal::Side side, const TeamDataLink& team) const {
        return {side,
                team,
                {LinkTo<BehaviorTemplate>(side == BombDefusal::Side::Attacking
                                              ? std::static_pointer_cast<BehaviorTemplate>(attacker)
                                              : std::static_pointer_cast<BehaviorTemplate>(defender))}};
    }

    [[nodiscard]] static GameRulesState_BombDefusal& State() { return BombDefusal::State(); }
    [[nodiscard]] static bool Playing() {
        return State().roundState.Playing.stateType == GameRulesState_BombDefusalRoundStateType::Playing;
    }
    [[nodiscard]] Behavior_Bomb* RoundBomb() {
        ActiveObject* object = F().GetActiveObject(State().roundState.Playing.bomb);
        return object != nullptr ? Bomb::Find(&object->_entity) : nullptr;
    }
    [[nodiscard]] std::int32_t TeamOfPlayer(int p) {
        for (Mind* mind : Minds())
            if (mind->Fields.State.PlayerMind.Player == p) return TeamModes::TeamOf(mind).value_or(-1);
        return -1;
    }
    /// The player of the given team, or -1.
    [[nodiscard]] int PlayerOfTeam(std::int32_t team, int players) {
        for (int p = 0; p < players; ++p)
            if (TeamOfPlayer(p) == team) return p;
        return -1;
    }
    /// The button of the hero's input of class I, as the button bar shows it; none while the hero has none.
    template <class I>
    [[nodiscard]] std::optional<int> Button(int p) {
        sim::Character* character = Hero(p);
        if (character == nullptr) return std::nullopt;
        for (int i = 0; i < CharacterFields::inputsSize; ++i) {
            const Character_Input& input = character->Fields.inputs[i];
            if (input.active && dynamic_cast<I*>(input._template.Asset()) != nullptr) return i;
        }
        return std::nullopt;
    }
    /// Player p walks to the point, and holds the button of its input I once the hero has one.
    template <class I>
    void WalkAndHold(int p, kit::FPVector2 to) {
        InputStruct input;
        if (sim::Character* self = Hero(p))
            input.UnnormalizedMovement_WorldCoordinates = to - self->Transform2D.Position;
        if (const std::optional<int> button = Button<I>(p)) input.isPressed[*button] = true;
        SetInput(p, input);
    }
    /// Ticks until the round is live and the bomb is in its carrier's hands.
    void UntilCarried() {
        ASSERT_TRUE(TickUntil([&] { return Playing() && Bomb::IsCarried(RoundBomb()); }, 120));
    }
    [[nodiscard]] int Carrier(int players) {
        const EntityRefCharacter carrier = RoundBomb()->Fields.state.carried.character;
        for (int p = 0; p < players; ++p)
            if (Hero(p) != nullptr && Hero(p)->GetRef() == carrier) return p;
        return -1;
    }
    /// The carrier walks onto the site and holds the plant button until the bomb is planted; answers the ticks
    /// it held the button.
    int Plant(int carrier, int players) {
        int held = 0;
        const bool planted = TickUntil(
            [&] {
                if (Bomb::IsPlanted(RoundBomb())) return true;
                for (int p = 0; p < players; ++p)
                    if (p != carrier) Idle(p);
                WalkAndHold<PlantBomb>(carrier, siteAt);
                held += Button<PlantBomb>(carrier).has_value() ? 1 : 0;
                return false;
            },
            600);
        EXPECT_TRUE(planted);
        return held;
    }
    /// The ticks a timer that adds the tick length each tick needs to reach `seconds`.
    [[nodiscard]] int TicksOf(kit::FP seconds) {
        int ticks = 0;
        for (kit::FP elapsed = kit::FP::Zero; elapsed < seconds; elapsed += F().DeltaTime()) ++ticks;
        return ticks;
    }
};

TEST(BombDefusalInPlay, RoundsAreWonByDefusingAndByTheFuseAndBestOfThreeEndsAtTwo) {
    BombShootout m;
    m.Begin(m.mode, 2);
    m.Tick();
    const int attacking = m.PlayerOfTeam(0, 2);
    const int defending = m.PlayerOfTeam(1, 2);
    ASSERT_GE(attacking, 0);
    ASSERT_GE(defending, 0);

    // Round one: the carrier plants; the defender walks onto the bomb and holds defuse until it is defused.
    m.UntilCarried();
    EXPECT_EQ(m.Carrier(2), attacking) << "the bomb is placed at the attacker and picked up at once";
    EXPECT_FALSE(m.Button<PlantBomb>(attacking).has_value()) << "no plant button away from the site";
    m.Plant(attacking, 2);
    EXPECT_FALSE(m.State().roundState.Playing.secondsRemaining.HasValue()) << "planting stops the round timer";
    EXPECT_EQ(m.Count(EventRoundEnded::EventId), 0);
    const kit::FPVector2 bombAt = m.F().GetActiveObject(m.State().roundState.Playing.bomb)->Transform2D.Position;
    ASSERT_TRUE(m.TickUntil(
        [&] {
            m.Idle(attacking);
            m.WalkAndHold<DefuseBomb>(defending, bombAt);
            return !m.Playing();
        },
        600));
    EXPECT_EQ(m.State().roundState.RoundEnd.reason, BombDefusal::Reason::BombDefused);
    EXPECT_EQ(m.State().teamScores.Scores[1], 1);
    EXPECT_EQ(m.State().teamScores.Scores[0], 0);
    EXPECT_EQ(m.Count(EventRoundEnded::EventId), 1);
    EXPECT_FALSE(m.F().Global()->EnableInput) << "input is off between rounds";

    // Round two: the carrier runs from the planted bomb and the defender shoots it down; the round goes on until
    // the fuse has run out, and the attackers score.
    ASSERT_TRUE(m.TickUntil([&] { return m.State().roundNumber == 2; }, 120));
    EXPECT_EQ(m.Count(EventRoundStarted::EventId), 2);
    m.UntilCarried();
    m.Plant(attacking, 2);
    const std::int64_t plantedAt = m.F().Number;
    ASSERT_TRUE(m.TickUntil(
        [&] {
            m.Walk(attacking, {kit::FP(0), kit::FP(-10)});
            m.Aim(defending, attacking);
            return !m.Playing();
        },
        600));
    EXPECT_EQ(m.Count(EventCharacterDied::EventId), 1) << "the carrier fell after planting";
    EXPECT_EQ(m.State().roundState.RoundEnd.reason, BombDefusal::Reason::BombExploded);
    EXPECT_EQ(m.F().Number - plantedAt, m.TicksOf(m.bomb->fuseTimeInSeconds));
    EXPECT_EQ(m.State().teamScores.Scores[0], 1);

    // Round three: the fuse runs out again, the attackers reach two and the match ends in that tick.
    ASSERT_TRUE(m.TickUntil([&] { return m.State().roundNumber == 3; }, 120));
    m.UntilCarried();
    m.Plant(attacking, 2);
    ASSERT_TRUE(m.TickUntil(
        [&] {
            m.Idle(attacking);
            m.Idle(defending);
            return m.Ended();
        },
        600));
    EXPECT_EQ(m.State().teamScores.Scores[0], 2);
    EXPECT_EQ(m.State().teamScores.Scores[1], 1);
    EXPECT_EQ(m.winnerTeams[0]._id, LinkedAsset(m.red)->Id());
    EXPECT_EQ(m.winnerTeams[1]._id, 0);
    EXPECT_EQ(m.Count(EventRoundEnded::EventId), 2) << "the round that wins the match ends the match instead";
    EXPECT_EQ(m.Count(EventRoundStarted::EventId), 3);
    EXPECT_EQ(m.Count(EventGameEnded_BombDefusal::EventId), 1);
    EXPECT_TRUE(m.errors.empty()) << m.errors.front();
}

TEST(BombDefusalInPlay, LettingGoOfPlantStartsTheProgressAgain) {
    BombShootout m;
    m.Begin(m.mode, 2);
    m.Tick();
    const int attacking = m.PlayerOfTeam(0, 2);
    m.UntilCarried();
    ASSERT_TRUE(m.TickUntil(
        [&] {
            m.Walk(attacking, m.siteAt);
            return m.Button<PlantBomb>(attacking).has_value();
        },
        600));
    const int plantTicks = m.TicksOf(m.bomb->plantTimeInSeconds);
    for (int tick = 0; tick + 1 < plantTicks; ++tick) {
        m.WalkAndHold<PlantBomb>(attacking, m.siteAt);
        m.Tick();
    }
    m.Walk(attacking, m.siteAt);
    m.Tick();
    EXPECT_FALSE(Bomb::IsPlanted(m.RoundBomb())) << "released one tick short of the plant time";
    const int held = m.Plant(attacking, 2);
    EXPECT_EQ(held, plantTicks) << "the second press needs the whole plant time";
}

TEST(BombDefusalInPlay, AnExplosionScoresForEveryAttackingTeamAndBothMayWinTogether) {
    BombShootout m;
    m.mode->teams = {m.TeamOn(BombDefusal::Side::Attacking, m.red), m.TeamOn(BombDefusal::Side::Defending, m.blue),
                     m.TeamOn(BombDefusal::Side::Attacking, m.green)};
    m.mode->scoreGoal = {BombDefusal::ScoreGoal::GoalType::FirstTo, 1};
    m.Begin(m.mode, 3);
    m.Tick();
    m.UntilCarried();
    const int carrier = m.Carrier(3);
    ASSERT_GE(carrier, 0);
    m.Plant(carrier, 3);
    ASSERT_TRUE(m.TickUntil(
        [&] {
            for (int p = 0; p < 3; ++p) m.Idle(p);
            return m.Ended();
        },
        600));
    EXPECT_EQ(m.State().teamScores.Scores[0], 1);
    EXPECT_EQ(m.State().teamScores.Scores[1], 0);
    EXPECT_EQ(m.State().teamScores.Scores[2], 1);
    EXPECT_EQ(m.winnerTeams[0]._id, LinkedAsset(m.red)->Id());
    EXPECT_EQ(m.winnerTeams[1]._id, LinkedAsset(m.green)->Id());
    EXPECT_EQ(m.Count(EventRoundEnded::EventId), 0);
    EXPECT_EQ(m.Count(EventGameEnded_BombDefusal::EventId), 1);
}

// The bots that a player's absence hands the other heroes: with a hold distance the defender stays at the site while
// the carrier walks away from it, and with an escort distance the carrier's teammate keeps up with it; without
// either the defender runs after the carrier and the teammate goes its own way.
TEST(BombDefusalInPlay, BotsHoldTheirSiteAndWalkWithTheCarrierWhenTheirMindSaysSo) {
    struct Case {
        int hold;
        int escort;
        bool held;
    };
    for (const Case c : {Case{4, 3, true}, Case{0, 0, false}}) {
        BombShootout m;
        m.botMind->bombSiteHoldDistance = kit::FP(c.hold);
        m.botMind->bombSiteHoldSeconds = kit::FP(20);
        m.botMind->bombCarrierEscortDistance = kit::FP(c.escort);
        m.Begin(m.mode, 3);
        m.Tick();
        m.UntilCarried();
        const int carrier = m.Carrier(3);
        ASSERT_GE(carrier, 0);
        const int defending = m.PlayerOfTeam(1, 3);
        const int escort = 3 - carrier - defending;
        ASSERT_GE(defending, 0);
        ASSERT_EQ(m.TeamOfPlayer(escort), 0) << "two attackers and one defender";
        m.SetAbsent(defending, true);
        m.SetAbsent(escort, true);
        const kit::FPVector2 away{kit::FP(-6), kit::FP(-12)};
        kit::FP farthestFromSite = kit::FP::Zero;
        kit::FP farthestFromCarrier = kit::FP::Zero;
        for (int tick = 0; tick < 10 * 60; ++tick) {
            m.Walk(carrier, away);
            m.Tick();
            const kit::FPVector2 at = m.Hero(carrier)->Transform2D.Position;
            // The defender spawned ten from the site and first walks to it.
            if (tick < 4 * 60) continue;
            farthestFromSite = kit::FPMath::Max(
                farthestFromSite, kit::FPMath::Distance(m.Hero(defending)->Transform2D.Position, m.siteAt));
            farthestFromCarrier =
                kit::FPMath::Max(farthestFromCarrier, kit::FPMath::Distance(m.Hero(escort)->Transform2D.Position, at));
        }
        ASSERT_TRUE(m.Playing());
        EXPECT_EQ(farthestFromSite < kit::FP(c.hold + 2), c.held)
            << "hold " << c.hold << ": the defender strayed " << farthestFromSite.AsFloat() << " from the site";
        EXPECT_EQ(farthestFromCarrier < kit::FP(2 * c.escort + 2), c.held)
            << "escort " << c.escort << ": the teammate strayed " << farthestFromCarrier.AsFloat();
        EXPECT_TRUE(m.errors.empty()) << m.errors.front();
    }
}

} // namespace
} // namespace sim
