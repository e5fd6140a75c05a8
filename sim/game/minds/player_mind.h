#pragma once

#include "sim/game/minds/mind_data.h"

#include <boost/describe.hpp>

namespace sim {

/// The mind of a human player: the hero takes the player's input of the tick unchanged, and while the kit reports
/// the player as not present the bots' mind steers the hero, starting from a zeroed bot state.
class PlayerMind final : public MindData {
public:
    using MindData::MindData;

    [[nodiscard]] InputStruct GetInput(MindState state) const override;
    [[nodiscard]] EntityRefCharacter Character(MindState state) const override { return state.PlayerMind.Character; }
    void InitCharacter(sim::Character* character, MindState& state) const override;
    void Update(Mind* mind) const override;
    /// The abilities of the player's current join data.
    void InitializeLoadout(Mind* mind) const override;

    /// False when the kit's input flags of the tick mark the player as not present.
    static bool IsPlayerConnected(int player);
    /// Starts, continues or ends the bots' steering of the hero for this tick.
    static void UpdateBotTakeover(Mind* mind);
    /// The kit's input flag of a player who is not present.
    static constexpr std::uint8_t NotPresentFlag = 2;
};

BOOST_DESCRIBE_STRUCT(PlayerMind, (MindData), ())

/// The bots' mind named by the match's constants asset, or null.
[[nodiscard]] MindData* BotsMind();
/// The players' mind named by the match's constants asset, or null.
[[nodiscard]] MindData* PlayersMind();

} // namespace sim
