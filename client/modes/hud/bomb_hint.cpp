/*
 * Chooses one line of advice for the local player of a bomb match and shows it in a box. Update
 * gathers what the advice depends on into a Situation, compares it with the last one shown and, if
 * it differs, has HintText turn it into words. HintText reads nothing but its argument, so a new
 * dependency needs a field in Situation as well, or the comparison will miss the change.
 */
#include "client/modes/hud/bomb_hint.h"

#include "client/match/controls/input_module.h"
#include "client/match/controls/touch_input.h"
#include "client/modes/rules/match_reads.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/state/frame.h"

namespace client {

std::string BombHint::HintText(const Situation& situation) {
    if (situation.starting)
        return situation.attacking
                   ? "Your team brings the bomb to a bomb site, a yellow ring marked A or B, and plants it there"
                   : "Keep the bomb off the bomb sites, the yellow rings marked A and B, or defuse it there";
    // An unset bombState means that no bomb was found during play, which gives an empty line and
    // so hides the box.
    if (!situation.playing || !situation.bombState) return "";
    const std::string hold = situation.touch ? "hold the bomb button" : "hold S";
    using Bomb = sim::BombAccess::StateType;
    switch (static_cast<Bomb>(*situation.bombState)) {
    case Bomb::Dropped:
        return situation.attacking ? "Walk over the bomb to pick it up"
                                   : "The attackers want the bomb: keep them off it";
    case Bomb::Carried:
        if (situation.carryingIt) return "Stand on a bomb site (a yellow ring marked A or B) and " + hold + " to plant";
        return situation.attacking ? "Keep your carrier alive on the way to a bomb site"
                                   : "Stop the carrier before a bomb site (a yellow ring marked A or B)";
    case Bomb::Planted:
        return situation.attacking ? "Keep the defenders off the bomb" : "Stand by the bomb and " + hold + " to defuse";
    case Bomb::Defused:
    case Bomb::Exploded:
        return "";
    }
    // Reached when the number matches none of the states, since the cast above accepts values
    // outside the enum.
    return "";
}

void BombHint::Update() {
    const auto* rules = MatchReads::Rules<sim::BombDefusal>();
    const sim::Mind* local = MatchReads::LocalMind();
    // Without the mode, a local mind or a frame, the line and its box stay as they were.
    if (rules == nullptr || local == nullptr || MatchReads::Frame() == nullptr) return;
    Situation now;
    const auto& roundState = MatchReads::State()->BombDefusal.roundState;
    now.playing =
        !rules->IsGameOver() && roundState.Playing.stateType == sim::GameRulesState_BombDefusalRoundStateType::Playing;
    now.starting = !rules->IsGameOver() &&
                   roundState.RoundStart.stateType == sim::GameRulesState_BombDefusalRoundStateType::RoundStart;
    // The bomb reference belongs to the Playing part of the round state, so it is read in that
    // round only.
    if (now.playing) {
        sim::ActiveObject* bombObject = MatchReads::Frame()->GetActiveObject(roundState.Playing.bomb);
        sim::Behavior_Bomb* bomb = bombObject != nullptr ? sim::BombAccess::StateOf(&bombObject->_entity) : nullptr;
        if (bomb != nullptr) {
            now.bombState = static_cast<std::int32_t>(sim::BombAccess::Type(bomb));
            const sim::Character* mine = MatchReads::LocalCharacter();
            // Being the carrier means that the bomb's carrier is the local character's own entity;
            // with no local character it is false, and the line speaks of the team's carrier
            // instead.
            now.carryingIt = sim::BombAccess::Type(bomb) == sim::BombAccess::StateType::Carried && mine != nullptr &&
                             static_cast<sim::EntityRef>(sim::BombAccess::Carrier(bomb)) == mine->_entity._ref;
        }
    }
    const std::int32_t team = MatchReads::TeamIndex(*local);
    // A team that isn't listed as attacking gets the defenders' lines.
    for (const auto& entry : rules->AttackingTeams())
        if (entry.teamIdx == team) now.attacking = true;
    const InputModule* controls = InputModule::Current();
    // Touch wording needs the touch module to be the one in use, not merely to exist.
    now.touch = controls != nullptr && controls == TouchInput::Instance();
    // The line is set again only when what it says changes.
    if (shown_ == now) return;
    // shown_ starts empty and so differs from any Situation: the first pass sets the box even if
    // there is nothing to say.
    shown_ = now;
    const std::string line = HintText(now);
    if (auto* text = hint.Get()) text->text = line;
    if (auto* panel = box.Get()) panel->SetActive(!line.empty());
}

} // namespace client
