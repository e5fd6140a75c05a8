/*
 * Picks the set-up holder for a game mode by trying the mode classes in turn through AddIf, which
 * on a match adds the component and fills in its bot count.
 */
#include "client/match/extra_data_holders.h"

#include "platform/engine/scene/object.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/team_deathmatch.h"

namespace client {

namespace {

template <class Holder, class Mode>
bool AddIf(engine::Object& object, const sim::GameRulesData* mode, std::int32_t bots) {
    if (dynamic_cast<const Mode*>(mode) == nullptr) return false;
    object.AddComponent<Holder>().extraData.addBots = bots;
    return true;
}

} // namespace

bool AddExtraDataHolder(engine::Object& object, const sim::GameRulesData* mode, std::int32_t bots) {
    // The chain stops at the first match, so a call adds at most one holder; a null mode fails
    // every cast and gives false.
    return AddIf<DeathmatchExtraDataHolder, sim::Deathmatch>(object, mode, bots) ||
           AddIf<TeamDeathmatchExtraDataHolder, sim::TeamDeathmatch>(object, mode, bots) ||
           AddIf<LastManStandingExtraDataHolder, sim::LastManStanding>(object, mode, bots) ||
           AddIf<BombDefusalExtraDataHolder, sim::BombDefusal>(object, mode, bots);
}

} // namespace client
