#pragma once

#include "client/modes/rules/game_rules_data_asset.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/state/events.h"

#include <string>
#include <vector>

namespace client {

/// Scenarios and tutorials: sides coloured friend and foe, no mode texts, a goal panel and a result banner for
/// scenarios with goals, and at the end experience and medals awarded straight through the backend, with no reward
/// record and no end-of-match screens.
class SingleplayerAsset final : public GameRulesDataAsset {
public:
    const sim::Singleplayer* Settings = nullptr;

    explicit SingleplayerAsset(const std::shared_ptr<kit::Asset>& settings)
        : GameRulesDataAsset(settings), Settings(dynamic_cast<sim::Singleplayer*>(settings.get())) {}
    /// The sweep over the living players when the game ends.
    using GameEndCameraZoom = CameraZoom;
    GameEndCameraZoom gameEndCameraZoom;
    glm::vec4 friendlyColor{0.3f, 0.7f, 1, 1};
    glm::vec4 enemyColor{1, 0.35f, 0.3f, 1};
    std::int32_t experienceOnWin = 0, experienceOnLoss = 0;
    std::int32_t medalsOnWin = 0, medalsOnLoss = 0;
    /// The goal panel and end banner, built only for scenarios that can be won or lost: free play and the
    /// tutorials bring their own.
    std::vector<std::string> spawnViews;

    void Init() override;
    void SpawnObjects() override;
    [[nodiscard]] float GetTimeUntilGameStart() const override { return 0; }
    /// The scenario's own name and words, as its row in the list shows them; every scenario shares the mode's
    /// class, so the class's name would call them all alike.
    [[nodiscard]] std::string FriendlyName() const override;
    [[nodiscard]] std::string MenuDescription() const override;
    /// Friend or foe; another side is an error.
    [[nodiscard]] glm::vec4 PlayerColor(sim::EntityRefMind mind) const override;
    [[nodiscard]] std::string Headline() override { return {}; }
    [[nodiscard]] std::string WinDescription() override { return {}; }
    [[nodiscard]] std::string ShortWinDescription() override { return {}; }
    /// The game-ended handler: starts the end sequence without waiting for it.
    void OnGameEnd(const sim::EventGameEnded_Singleplayer& e) {
        const bool won = e.won();
        RunDetached([this, won] { return OnGameEndRoutine(won); });
    }
    engine::Task<> OnGameEndRoutine(bool won);
};

} // namespace client
