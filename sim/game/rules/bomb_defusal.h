#pragma once

#include "sim/game/abilities/character_input.h"
#include "sim/game/rules/game_rules_data.h"

#include <boost/container/static_vector.hpp>
#include <boost/describe.hpp>

#include <optional>

namespace sim {

class Framelike;

/// Attackers against defenders over rounds: plant the bomb and let it explode, or defuse it, or eliminate the
/// other side; every team of the winning side scores, and the first team at the goal wins.
class BombDefusal final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    struct Team {
        enum class Side : std::int32_t { Attacking = 0, Defending = 1 };
        Side side = Side::Attacking;
        TeamDataLink link;
        std::vector<BehaviorTemplateLink> alwaysApplyEffects;
    };
    struct ScoreGoal {
        enum class GoalType : std::int32_t { FirstTo = 0, BestOf = 1 };
        GoalType goalType = GoalType::FirstTo;
        std::int32_t value = 0;
        /// The rounds a team needs; throws for an unknown goal type.
        [[nodiscard]] std::int32_t Threshold() const;
    };
    struct BombConfig {
        struct AutoPopulatedByClient {
            std::optional<std::string> viewName;
            std::int32_t collisionLayer = 0;
        };
        AutoPopulatedByClient autoPopulatedByClient;
        std::vector<BehaviorTemplateLink> behaviors;
        std::optional<std::string> physicsMaterial;
        kit::Shape2D collider;
    };
    struct TeamEntry {
        TeamDataLink link;
        std::int32_t teamIdx = 0;
    };
    /// Lists of at most one entry per team, of fixed room so that rounds and the game end allocate nothing.
    using TeamEntries = boost::container::static_vector<TeamEntry, TeamScores::ScoresSize>;
    using TeamLinks = boost::container::static_vector<TeamDataLink, TeamScores::ScoresSize>;
    using Side = Team::Side;
    using Reason = GameRulesState_BombDefusalRoundEndReasonType;

    std::vector<Team> teams;
    ScoreGoal scoreGoal;
    kit::FP roundStartTime;
    kit::FP roundEndTime;
    kit::FP roundTimerInSeconds;
    BombConfig bomb;

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;
    /// Refuses an empty or oversized team list, a goal type outside its values, and a score goal below 1.
    void Validate() const override;

    [[nodiscard]] static GameRulesState_BombDefusal& State();
    [[nodiscard]] static BombDefusal* Template();
    [[nodiscard]] TeamEntries AttackingTeams() const;
    [[nodiscard]] TeamEntries DefendingTeams() const;
    /// The teams of a side in `teams` order; throws "Unhandled side " for a value outside the enumeration.
    [[nodiscard]] TeamEntries TeamsOf(Side side) const;
    /// The side itself; throws "Unhandled side " for a value outside the enumeration.
    static Side CheckedSide(Side side);
    [[nodiscard]] TeamLinks GetWinningTeams() const;
    [[nodiscard]] bool IsGameOver() const { return !GetWinningTeams().empty(); }
    [[nodiscard]] static Side WinningSide(Reason reason);
    [[nodiscard]] std::optional<Reason> RoundEndReason() const;
    [[nodiscard]] bool AnyPlayersAlive(Side side) const;
    /// A mind's team index, when its alignment has one.
    [[nodiscard]] static std::optional<std::int32_t> TeamIdx(const Mind* mind);
    /// The positions of the attackers' pending spawns, then heroes: human minds first, else any.
    void AppendBombSpawnPoints(Framelike& f, std::vector<kit::FPVector2>& output) const;

private:
    void AssignTeams() const;
    void AddBotsToTeams(int count) const;
    void PrepareToSpawnEveryone(kit::FP delay) const;
    void RespawnBomb() const;
    void EndRoundIfApplicable() const;
    void UpdateCharacters() const;
    [[nodiscard]] Behavior_Bomb* RoundBomb() const;
    [[nodiscard]] bool SideOf(std::int32_t teamIdx, Side side) const;

    /// The reusable list of bomb spawn points: rebuilt whenever the bomb is placed, its room kept.
    mutable std::vector<kit::FPVector2> bombSpawnPoints_;
};

BOOST_DESCRIBE_ENUM(BombDefusal::ScoreGoal::GoalType, FirstTo, BestOf)
BOOST_DESCRIBE_ENUM(BombDefusal::Team::Side, Attacking, Defending)
BOOST_DESCRIBE_STRUCT(BombDefusal::BombConfig::AutoPopulatedByClient, (), (viewName, collisionLayer))
BOOST_DESCRIBE_STRUCT(BombDefusal::BombConfig, (), (autoPopulatedByClient, behaviors, physicsMaterial, collider))
BOOST_DESCRIBE_STRUCT(BombDefusal::ScoreGoal, (), (goalType, value))
BOOST_DESCRIBE_STRUCT(BombDefusal::Team, (), (side, link, alwaysApplyEffects))
BOOST_DESCRIBE_STRUCT(BombDefusal, (GameRulesData),
                      (teams, scoreGoal, roundStartTime, roundEndTime, roundTimerInSeconds, bomb))

/// The plant and defuse inputs of the bomb mode: holding the button fills the progress, and at the template's
/// time the bomb becomes planted (defused). Releasing clears the progress.
namespace BombInputs {
void UpdatePlant(Character_Input_State& state, sim::Character* character, bool pressed);
void UpdateDefuse(Character_Input_State& state, sim::Character* character, bool pressed);
} // namespace BombInputs

/// The plant input: the state's `plantBomb` member. Holding it past the plant time plants the bomb; holding on
/// after that plants it again in every tick, which restarts the fuse.
class PlantBomb final : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
    void Update(Character_Input_State& state, sim::Character* character, bool pressed) override {
        BombInputs::UpdatePlant(state, character, pressed);
    }
};

BOOST_DESCRIBE_STRUCT(PlantBomb, (CharacterInput), ())

/// The defuse input: the state's `defuseBomb` member.
class DefuseBomb final : public CharacterInput {
public:
    using CharacterInput::CharacterInput;
    void Update(Character_Input_State& state, sim::Character* character, bool pressed) override {
        BombInputs::UpdateDefuse(state, character, pressed);
    }
};

BOOST_DESCRIBE_STRUCT(DefuseBomb, (CharacterInput), ())

} // namespace sim
