#pragma once

#include "sim/game/rules/game_rules_data.h"

#include <boost/describe.hpp>

#include <optional>

namespace sim {

/// Round-based team elimination with revives: a round ends when the living heroes belong to at most one team.
class LastTeamStanding final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    enum class BotSettings : std::int32_t { NoBots = 0, PlayersVsBots = 1, BotsVsBots = 2 };

    BotSettings botSettings = BotSettings::NoBots;
    std::vector<TeamDataLink> teams;
    std::int32_t playToScore = 0;
    kit::FP roundStartTime;

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;
    void ReviveCompleted(sim::Character* reviver, sim::Character* revived) override;
    void Validate() const override;

    [[nodiscard]] static GameRulesState_LastTeamStanding& State();
    [[nodiscard]] static LastTeamStanding* Template();
    [[nodiscard]] std::optional<TeamDataLink> WinningTeam() const;

private:
    /// The bots the mode will add at its start: for the absent and the extra ones, or the configured count.
    [[nodiscard]] int BotCount() const;
    void AssignTeams() const;
    void AddBotsToTeams(int count) const;
    void PrepareToSpawnEveryone(kit::FP delay) const;
    void EndRoundIfApplicable() const;
};

BOOST_DESCRIBE_ENUM(LastTeamStanding::BotSettings, NoBots, PlayersVsBots, BotsVsBots)
BOOST_DESCRIBE_STRUCT(LastTeamStanding, (GameRulesData), (botSettings, teams, playToScore, roundStartTime))

} // namespace sim
