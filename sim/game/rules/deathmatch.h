#pragma once

#include "sim/game/rules/game_rules_data.h"

#include <boost/describe.hpp>

#include <optional>

namespace sim {

/// Free for all with respawns: the first mind to reach the kill target wins.
class Deathmatch final : public GameRulesData {
public:
    using GameRulesData::GameRulesData;

    std::int32_t playToScore = 0;
    kit::FP respawnTime = kit::FP(2);
    kit::FP gameStartDelay = kit::FP(5);

    bool OnInit() override;
    [[nodiscard]] bool IsFriendly(const Alignment& p1, const Alignment& p2) const override;
    void Update() override;
    void ObjectDied(Entity* what, Mind* killer) override;

    [[nodiscard]] static GameRulesState_Deathmatch& State();
    /// The first mind in slot order with at least `playToScore` kills.
    [[nodiscard]] std::optional<EntityRefMind> Winner() const;
};

BOOST_DESCRIBE_STRUCT(Deathmatch, (GameRulesData), (playToScore, respawnTime, gameStartDelay))

} // namespace sim
