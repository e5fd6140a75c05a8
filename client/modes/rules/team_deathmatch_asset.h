#pragma once

#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/game_rules_data_asset.h"
#include "platform/engine/scene/handle.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/events.h"

namespace client {

class TeamDeathmatchScoreHUD;

/// Teams score kills: a pregame pan from the enemy side, a kill-participation bonus, a results record with
/// both teams sorted by kills, winners jumping under fireworks while the losers sulk.
class TeamDeathmatchAsset final : public GameRulesDataAsset {
public:
    const sim::TeamDeathmatch* Settings = nullptr;

    explicit TeamDeathmatchAsset(const std::shared_ptr<kit::Asset>& settings)
        : GameRulesDataAsset(settings), Settings(dynamic_cast<sim::TeamDeathmatch*>(settings.get())) {}
    std::vector<std::string> spawnViews;
    /// The sweep over the living players when the game ends.
    using GameEndCameraZoom = CameraZoom;
    GameEndCameraZoom gameEndCameraZoom;
    std::int32_t experienceOnWin = 0, experienceOnLoss = 0, experienceMaxKillBonus = 0;
    std::int32_t medalsOnWin = 0, medalsOnLoss = 0, medalsMaxKillBonus = 0;
    std::int32_t rankedPointsOnWin = 0, rankedPointsOnLoss = 0;
    /// The pregame introduction's template; empty for none.
    std::string pregame;
    /// The score bar among the spawned objects, held weakly: it goes with its match.
    engine::Handle<TeamDeathmatchScoreHUD> spawnedScoreHud;

    void Init() override;
    [[nodiscard]] std::string MenuDescription() const override;
    void SpawnObjects() override;
    [[nodiscard]] glm::vec3 GetSpawnPosition() const override;
    [[nodiscard]] glm::vec3 CalculatePanStart() const override;
    [[nodiscard]] float GetTimeUntilGameStart() const override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] std::string Headline() override;
    [[nodiscard]] std::string WinDescription() override;
    [[nodiscard]] std::string ShortWinDescription() override;

    /// The winning team's GUID is the local side's.
    [[nodiscard]] bool IsWinner(const std::optional<std::string>& winningTeamGuid) const;
    /// The local player's kills over the local team's score; 0 when the team has not scored.
    [[nodiscard]] float GetKillParticipation() const;
    [[nodiscard]] std::int32_t Experience(bool won) const;
    [[nodiscard]] std::int32_t Medals(bool won) const;
    [[nodiscard]] EndGameScreenInitInfo EndGameInfo(bool isWinner) const;
    void MakeCharactersAnimateEndGame(const std::optional<std::string>& winningTeamGuid) const;
    /// The game-ended handler: copies the winning team and starts the end sequence without waiting for it.
    void OnGameEnd(const sim::EventGameEnded_TeamDeathmatch& e);
    engine::Task<> OnGameEndRoutine(std::optional<std::string> winningTeamGuid);
};

/// The position of the local mind's pending spawn as (x, 0, y); the last one found, or zero.
[[nodiscard]] glm::vec3 LocalSpawnPosition();
/// Single precision times an int, rounded to nearest with ties to even.
[[nodiscard]] std::int32_t RoundHalfEven(float value);
/// A results row for a mind.
[[nodiscard]] std::shared_ptr<EndGamePlayerInfo> PlayerInfoOf(const sim::Mind& mind);

} // namespace client
