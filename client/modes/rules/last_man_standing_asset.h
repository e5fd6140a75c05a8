#pragma once

#include "client/modes/end/end_game_records.h"
#include "client/modes/rules/game_rules_data_asset.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/state/events.h"

#include <array>

namespace client {

/// Free-for-all elimination: rewards by placement, also for a player who is out and leaves early; the only
/// mode whose end sequence takes the teardown lock.
class LastManStandingAsset final : public GameRulesDataAsset {
public:
    const sim::LastManStanding* Settings = nullptr;

    explicit LastManStandingAsset(const std::shared_ptr<kit::Asset>& settings)
        : GameRulesDataAsset(settings), Settings(dynamic_cast<sim::LastManStanding*>(settings.get())) {}
    ColorPalette playerColors;
    std::vector<std::string> spawnViews;
    /// The sweep over the living players when a round ends.
    using RoundEndCameraZoom = CameraZoom;
    RoundEndCameraZoom roundEndCameraZoom;
    /// Placements 1 to 5, then the value for 6th and below.
    std::array<std::int32_t, 5> experienceOnPlacement{}, medalsOnPlacement{}, rankedPointsOnPlacement{};
    std::int32_t experienceOnPlacement6OrMore = 0, medalsOnPlacement6OrMore = 0, rankedPointsOnPlacement6OrMore = 0;
    std::string pregame;
    FreeForAllColors colorIndices;

    void Init() override;
    void LeaveGameEarly() override;
    [[nodiscard]] glm::vec3 GetSpawnPosition() const override;
    void SpawnObjects() override;
    [[nodiscard]] float GetTimeUntilGameStart() const override;
    [[nodiscard]] sim::EntityRefMind PickFocus() const override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] std::string Headline() override { return "Last Man Standing\nFree for all"; }
    [[nodiscard]] std::string WinDescription() override { return "Last one standing wins!"; }
    [[nodiscard]] std::string ShortWinDescription() override { return "Last one standing wins!"; }

    [[nodiscard]] static std::int32_t GetLocalMindPlacement();
    /// The rewards of the local placement; none without a local mind.
    [[nodiscard]] std::optional<DetailedRewards> CurrentRewards() const;
    engine::Task<> ApplyRewards(DetailedRewards rewards);
    [[nodiscard]] static EndGameScreenInitInfo EndGameInfo();
    [[nodiscard]] static std::string GetPlacementString(std::int32_t placement);
    /// Whether the event names the local mind as the winner; false without an event. The end sequence goes by the
    /// local placement instead, which also tells a player who is out where they placed.
    [[nodiscard]] static bool IsWinner(const sim::EventGameEnded_LastManStanding* e);
    /// The game-ended handler: starts the end sequence without waiting for it; the event's content is not used.
    void OnGameEnd(const sim::EventGameEnded_LastManStanding&) {
        RunDetached([this] { return OnGameEndRoutine(); });
    }
    engine::Task<> OnGameEndRoutine();

protected:
    [[nodiscard]] const CameraZoom* RoundEndZoom() const override { return &roundEndCameraZoom; }
};

} // namespace client
