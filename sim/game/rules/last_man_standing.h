#pragma once

#include "sim/game/rules/game_rules_data.h"

#include <boost/describe.hpp>

namespace sim {

/// Free for all with lives and a shrinking death circle: the last mind with lives left wins.
class LastManStanding final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    std::int16_t livesPerPlayer = 3;
    kit::FP gameStartDelay = kit::FP(5);
    kit::FP respawnTime = kit::FP(8);
    MindDataLink overrideBotMind;
    std::vector<AbilityEffectDataLink> spawnDeathCircle;

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;

    [[nodiscard]] static GameRulesState_LastManStanding& State();

private:
    void EndRoundIfApplicable() const;
};

BOOST_DESCRIBE_STRUCT(LastManStanding, (GameRulesData),
                      (livesPerPlayer, gameStartDelay, respawnTime, overrideBotMind, spawnDeathCircle))

} // namespace sim
