#pragma once

#include "client/match/aim/local_ability_indicator.h"

#include <vector>

namespace client {

/// The preview of an area: a marker where a chain of spawned objects ends (an object spawned by an object spawned
/// by the ability), turned to the chain's rotation, with a line from the hero to the near edge of the area when
/// the area lies farther than its radius. Without a spawned object the area sits on the hero.
class AoeAbilityIndicator : public LocalAbilityIndicator {
public:
    const sim::SpawnObject* spawnObject = nullptr;
    std::vector<const sim::SpawnObject*> parents; ///< The objects that spawn it, outermost first.
    float lerpSpeed = 25;
    float lerpMaxDist = 4;
    float aoeYOffset = 0;
    float aoeRadius = 1; ///< Metres, for the line.

    void InitializeIndicator(sim::Character* hero, CharacterManager& owner, std::int32_t state) override;
    void UpdateIndicator(sim::Character* hero) override;
    bool TransitionTo(sim::Character* hero, std::int32_t state) override;

    /// The world point where the chain ends, raised by `aoeYOffset`; the hero's position without a chain.
    [[nodiscard]] glm::vec3 SpawnPosition(sim::Character* hero) const;
    /// The plane angle of the chain's end.
    [[nodiscard]] kit::FP SpawnRotation(sim::Character* hero) const;

private:
    std::vector<const sim::SpawnObject*> spawnObjectAncestry;
};

} // namespace client
