#pragma once

#include "client/match/game_manager.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/game_rules_extra_data.h"

#include <memory>

/// The scene components that hold a mode's set-up for a match started straight from a map scene: the local debug
/// start passes the holder's record on as the match's extra data. The last-team-standing set-up has no holder.
namespace client {

/// Holds one set-up record of type `Data` and hands out a copy of it.
template <class Data>
class ExtraDataHolder : public ExtraData {
public:
    Data extraData;

    [[nodiscard]] std::shared_ptr<sim::GameRulesExtraData> Get() const override {
        return std::make_shared<Data>(extraData);
    }
};

class DeathmatchExtraDataHolder final : public ExtraDataHolder<sim::DeathmatchExtraData> {};
class TeamDeathmatchExtraDataHolder final : public ExtraDataHolder<sim::TeamDeathmatchExtraData> {};
class LastManStandingExtraDataHolder final : public ExtraDataHolder<sim::LastManStandingExtraData> {};
class BombDefusalExtraDataHolder final : public ExtraDataHolder<sim::BombDefusalExtraData> {};

/// Adds to `object` the holder of the mode's set-up with `bots` bots added; answers false, adding nothing, for a
/// mode without a holder (or none).
bool AddExtraDataHolder(engine::Object& object, const sim::GameRulesData* mode, std::int32_t bots);

} // namespace client
