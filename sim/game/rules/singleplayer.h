#pragma once

#include "sim/game/rules/game_rules_data.h"
#include "sim/game/rules/singleplayer_objective.h"

#include <boost/describe.hpp>

namespace sim {

/// An objective or failure condition of a scenario; its progress lives in an entity of the frame.
class SingleplayerObjectiveTemplate : public kit::Asset {
public:
    using kit::Asset::Asset;
    virtual void Initialize(SingleplayerObjective_State& state) const { (void)state; }
    virtual void Update(SingleplayerObjective_State& state) const { (void)state; }
    [[nodiscard]] virtual bool IsComplete(SingleplayerObjective_State& state) const = 0;
};

BOOST_DESCRIBE_STRUCT(SingleplayerObjectiveTemplate, (), ())

/// Complete once the given time has passed.
class TimeElapses final : public SingleplayerObjectiveTemplate {
public:
    using SingleplayerObjectiveTemplate::SingleplayerObjectiveTemplate;
    kit::FP seconds;
    void Update(SingleplayerObjective_State& state) const override;
    [[nodiscard]] bool IsComplete(SingleplayerObjective_State& state) const override;
};

BOOST_DESCRIBE_STRUCT(TimeElapses, (SingleplayerObjectiveTemplate), (seconds))

/// Complete once no living hero of the team (with the filter: carrying the behaviour) is left.
class TeamDies final : public SingleplayerObjectiveTemplate {
public:
    using SingleplayerObjectiveTemplate::SingleplayerObjectiveTemplate;
    Alignment_Union_Singleplayer_Team team{};
    BehaviorTemplateLink onlyMembersWithThis;
    [[nodiscard]] bool IsComplete(SingleplayerObjective_State& state) const override;
};

BOOST_DESCRIBE_STRUCT(TeamDies, (SingleplayerObjectiveTemplate), (team, onlyMembersWithThis))

/// Scripted scenarios: player 0 against the map's bots, won by any objective and lost by any failure condition.
class Singleplayer final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    std::vector<SingleplayerObjectiveTemplateLink> objectives;
    std::vector<SingleplayerObjectiveTemplateLink> failureConditions;

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;
    /// Refuses more than eight objectives or failure conditions.
    void Validate() const override;

    [[nodiscard]] static GameRulesState_Singleplayer& State();
    [[nodiscard]] bool Won() const;
    [[nodiscard]] bool Lost() const;

private:
    void SpawnPlayer(Mind* mind) const;
    void SpawnBots() const;
};

BOOST_DESCRIBE_STRUCT(Singleplayer, (GameRulesData), (objectives, failureConditions))

} // namespace sim
