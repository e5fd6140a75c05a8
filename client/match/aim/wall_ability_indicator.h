#pragma once

#include "client/match/aim/local_ability_indicator.h"

#include <functional>
#include <vector>

namespace client {

/// The preview of a wall: one ghost segment per wall piece, each at the pose its spawner would give it.
class WallAbilityIndicator : public LocalAbilityIndicator {
public:
    /// Makes one segment's object (not parented).
    std::function<engine::Object&(engine::World&)> wallSegmentView;
    std::vector<const sim::SpawnObject*> wallSegmentSpawners;

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    /// Places every segment; the hooks are not told.
    void UpdateIndicator(sim::Character* hero) override;
    /// Destroys the segments and the indicator; the hooks are not told.
    void IndicatorComplete(sim::Character* hero, std::int32_t nextState) override;

    /// One ghost per spawner, made when the preview starts.
    std::vector<engine::Handle<engine::Object>> wallSegmentInstances;
};

/// Several indicators shown and driven together; it takes a new state when any member takes it.
class MultiAbilityIndicator : public LocalAbilityIndicator {
public:
    std::vector<engine::Handle<LocalAbilityIndicator>> indicators;

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    void UpdateIndicator(sim::Character* hero) override;
    bool TransitionTo(sim::Character* hero, std::int32_t state) override;
    void IndicatorComplete(sim::Character* hero, std::int32_t nextState) override;
};

} // namespace client
