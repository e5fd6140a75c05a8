#pragma once

#include "client/modes/rules/game_rules_data_asset.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/state/events.h"

namespace client {

/// Free for all: colours from a palette, the top scorer celebrated at the end.
class DeathmatchAsset final : public GameRulesDataAsset {
public:
    struct GameEndCameraZoom {
        std::vector<glm::vec3> offsetsFromCentered;
        float zoomTimeSeconds = 1;
        float finalFovDegrees = 90;
    };

    const sim::Deathmatch* Settings = nullptr;

    explicit DeathmatchAsset(const std::shared_ptr<kit::Asset>& settings)
        : GameRulesDataAsset(settings), Settings(dynamic_cast<sim::Deathmatch*>(settings.get())) {}
    ColorPalette playerColors;
    std::vector<std::string> spawnViews;
    GameEndCameraZoom gameEndCameraZoom;
    std::int32_t experienceOnWin = 0, experienceOnLoss = 0;
    std::int32_t medalsOnWin = 0, medalsOnLoss = 0;
    std::int32_t rankedPointsOnWin = 0, rankedPointsOnLoss = 0;
    FreeForAllColors colorIndices;

    void Init() override;
    void SpawnObjects() override;
    [[nodiscard]] float GetTimeUntilGameStart() const override;
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] std::string Headline() override;
    [[nodiscard]] std::string WinDescription() override;
    [[nodiscard]] std::string ShortWinDescription() override;

    /// The top scorer's live hero (ties go to the lowest mind slot), or null.
    [[nodiscard]] static sim::Character* Winner();
    /// The top scorer has no live hero.
    [[nodiscard]] static bool WinnerIsDead() { return Winner() == nullptr; }
    [[nodiscard]] static bool IsWinner(sim::EntityRefMind winner);
    [[nodiscard]] std::int32_t Experience(bool won) const { return won ? experienceOnWin : experienceOnLoss; }
    [[nodiscard]] std::int32_t Medals(bool won) const { return won ? medalsOnWin : medalsOnLoss; }
    /// The celebration steps, each on the top scorer's view and nothing without one.
    static void MakeWinnerJump();
    void StartCameraZoom() const;
    void SpawnFireworks() const;
    /// The game-ended handler: starts the end sequence without waiting for it.
    void OnGameEnd(const sim::EventGameEnded_Deathmatch& e);
    /// The end sequence of a match whose winner is `winner`.
    engine::Task<> OnGameEndRoutine(sim::EntityRefMind winner);
};

/// Spawns each view template in order; shared by the modes with HUD objects.
void SpawnViews(const std::vector<std::string>& spawnViews);

} // namespace client
