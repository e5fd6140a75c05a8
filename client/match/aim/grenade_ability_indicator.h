#pragma once

#include "client/match/aim/projectile_ability_indicator.h"

namespace client {

/// The preview of a lobbed throw: an arc from the hero to a landing marker at the grenade's reach (its spawn
/// distance, pulled further out by the aim's drag, plus its speed, at least its minimum speed, times its flight). A
/// long throw is blocked by walls: the arc stops at the obstacle and the landing marker hides; a short throw flies over
/// everything. After the throw the marker lingers `destroyTime`.
class GrenadeAbilityIndicator : public LocalAbilityIndicator {
public:
    enum class State : std::int32_t { ShowingLong = 0, ShowingShort = 1, WaitingForDestroy = 2 };

    const sim::SpawnObject* spawnLongThrow = nullptr;
    std::optional<DestroyAfterAdapter> destroyLongThrow;
    const sim::SpawnObject* spawnShortThrow = nullptr;
    std::optional<DestroyAfterAdapter> destroyShortThrow;
    engine::Handle<engine::Object> indicatorRenderer;
    float destroyTime = 0.3f; ///< Seconds the marker lingers after the throw.
    float lerpSpeed = 25;
    float lerpMaxDist = 4;
    float arcHeight = 0.35f;   ///< Peak of the arc as a share of its length.
    float maxArcHeight = 1.5f; ///< Metres: a long throw seen from the tilted camera would rise past its own landing.
    /// Ability-graph states (by asset id) that show the long and the short throw; a state in neither list keeps
    /// the variant shown.
    std::vector<std::int32_t> throwLongStates;
    std::vector<std::int32_t> throwShortStates;

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    void UpdateIndicator(sim::Character* hero) override;
    /// Takes the graph state the ability is in now; always accepted.
    bool TransitionTo(sim::Character* hero, std::int32_t state) override;
    /// Picks the variant of the graph state `newState`.
    void ShowState(std::int32_t newState);
    /// Starts the linger; `DestroyIndicator` runs `destroyTime` seconds of game time later. Hooks are not told.
    void IndicatorComplete(sim::Character* hero, std::int32_t nextState) override;
    /// Destroys the indicator's object.
    void DestroyIndicator();

    [[nodiscard]] State GrenadeState() const { return grenadeState_; }
    /// The throw's reach for `hero` this frame.
    [[nodiscard]] kit::FP Range(sim::Character* hero, const sim::SpawnObject& grenade,
                                const std::optional<DestroyAfterAdapter>& fuse) const;
    /// How long the throw flies: the shorter of its fuse (or lifetime) and the flight of the mine it carries; 0
    /// without either.
    [[nodiscard]] static kit::FP FlightSeconds(const sim::SpawnObject& grenade,
                                               const std::optional<DestroyAfterAdapter>& fuse);

protected:
    void Update() override;

private:
    State grenadeState_ = State::ShowingLong;
    float destroyIn_ = -1;
};

} // namespace client
