#pragma once

#include "client/modes/rules/game_rules_data_asset.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/state/events.h"

namespace client {

/// What the two round-based team modes share: HUD objects, team colours, the round-end shot and the end
/// sequence in which every living hero jumps under fireworks. They differ in how the winner is found.
class RoundTeamModeAsset : public GameRulesDataAsset {
public:
    using GameRulesDataAsset::GameRulesDataAsset;
    std::vector<std::string> spawnViews;
    /// The sweep over the living players when a round ends.
    using RoundEndCameraZoom = CameraZoom;
    RoundEndCameraZoom roundEndCameraZoom;
    std::int32_t experienceOnWin = 0, experienceOnLoss = 0;
    std::int32_t medalsOnWin = 0, medalsOnLoss = 0;
    std::int32_t rankedPointsOnWin = 0, rankedPointsOnLoss = 0;

    void SpawnObjects() override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] std::int32_t Experience(bool won) const { return won ? experienceOnWin : experienceOnLoss; }
    [[nodiscard]] std::int32_t Medals(bool won) const { return won ? medalsOnWin : medalsOnLoss; }
    /// The end sequence: `won` tells whether the local side is among the winners.
    engine::Task<> OnGameEndRoutine(bool won);

protected:
    [[nodiscard]] const CameraZoom* RoundEndZoom() const override { return &roundEndCameraZoom; }
    /// The mode's team links in order.
    [[nodiscard]] virtual std::vector<sim::TeamDataLink> TeamLinks() const = 0;
    /// The names of the teams joined by " vs ".
    [[nodiscard]] std::string TeamNames() const;
    /// The GUID of the local side's team, when there is a local mind on a known team.
    [[nodiscard]] std::optional<std::string> LocalTeamGuid() const;
};

class LastTeamStandingAsset final : public RoundTeamModeAsset {
public:
    const sim::LastTeamStanding* Settings = nullptr;

    explicit LastTeamStandingAsset(const std::shared_ptr<kit::Asset>& settings)
        : RoundTeamModeAsset(settings), Settings(dynamic_cast<sim::LastTeamStanding*>(settings.get())) {}
    void Init() override;
    [[nodiscard]] float GetTimeUntilGameStart() const override;
    /// 0, 1 or 2 bots by the bot setting; another setting is an error.
    [[nodiscard]] std::int32_t MinBots() const override;
    [[nodiscard]] std::string Headline() override { return "Last Team Standing\n" + TeamNames(); }
    [[nodiscard]] std::string WinDescription() override;
    [[nodiscard]] std::string ShortWinDescription() override;
    [[nodiscard]] bool IsWinner(const std::optional<std::string>& winningTeamGuid) const;
    /// The game-ended handler: decides the result and starts the end sequence without waiting for it.
    void OnGameEnd(const sim::EventGameEnded_LastTeamStanding& e);

protected:
    [[nodiscard]] std::vector<sim::TeamDataLink> TeamLinks() const override;
};

class BombDefusalAsset final : public RoundTeamModeAsset {
public:
    sim::BombDefusal* Settings = nullptr;
    /// The bomb's view template and its collision layer; empty for none.
    std::string bombView;
    std::int32_t bombViewLayer = 0;

    explicit BombDefusalAsset(const std::shared_ptr<kit::Asset>& settings)
        : RoundTeamModeAsset(settings), Settings(dynamic_cast<sim::BombDefusal*>(settings.get())) {}
    /// Also names the bomb's view in the mode asset ("EmptyView" without one).
    void OnBeforeSerialize() override;
    void Init() override;
    [[nodiscard]] float GetTimeUntilGameStart() const override;
    [[nodiscard]] std::string Headline() override { return "Bomb Defusal\n" + TeamNames(); }
    [[nodiscard]] std::string WinDescription() override { return ShortWinDescription(); }
    /// "First to {0}" or "Best of {0}"; another goal type is an error.
    [[nodiscard]] std::string ShortWinDescription() override;
    [[nodiscard]] bool IsWinner(const std::vector<std::string>& winningTeamGuids) const;
    /// The game-ended handler: decides the result and starts the end sequence without waiting for it.
    void OnGameEnd(const sim::EventGameEnded_BombDefusal& e);

protected:
    [[nodiscard]] std::vector<sim::TeamDataLink> TeamLinks() const override;
};

} // namespace client
