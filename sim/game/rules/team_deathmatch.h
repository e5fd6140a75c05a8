#pragma once

#include "sim/game/rules/game_rules_data.h"

#include <boost/describe.hpp>

#include <optional>

namespace sim {

/// Teams with respawns: a team scores for its kills, or for the other team's deaths, up to the target score.
class TeamDeathmatch final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    enum class AwardKillPointsFor : std::int32_t { Kill = 0, Death = 1 };

    std::vector<TeamDataLink> teams;
    std::int32_t playToScore = 0;
    kit::FP respawnTime = kit::FP(5);
    kit::FP gameStartDelay = kit::FP(0);
    AwardKillPointsFor awardKillPointsOn = AwardKillPointsFor::Kill;

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;
    /// Refuses an empty team list or more than four teams.
    void Validate() const override;

    [[nodiscard]] static GameRulesState_TeamDeathmatch& State();
    [[nodiscard]] static TeamDeathmatch* Template();
    [[nodiscard]] std::optional<TeamDataLink> WinningTeam() const;

    void AssignPlayerTeams() const;
    void AddBotsToTeams(int count) const;
    void PrepareToSpawnEveryone(kit::FP delay) const;
    void UpdateKillerStats(sim::Character* dead, Mind* killer) const;
};

BOOST_DESCRIBE_ENUM(TeamDeathmatch::AwardKillPointsFor, Kill, Death)
BOOST_DESCRIBE_STRUCT(TeamDeathmatch, (GameRulesData),
                      (teams, playToScore, respawnTime, gameStartDelay, awardKillPointsOn))

} // namespace sim
