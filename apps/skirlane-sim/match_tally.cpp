/*
 * Counts what happens in a match from two sources: the frame's event list (deaths, revives,
 * ability uses, the end of the game) and the state of the bomb slots, compared with the tick
 * before. The constructor builds lookup tables from ability ids to hero names, slots and entry
 * states, which the event pass reads. The work hangs on AfterTick, which lets the base class
 * finish, counts the frame if it is verified and then calls the OnTick hook. The results gather in
 * tally_, which can be read between ticks.
 */
#include "apps/skirlane-sim/match_tally.h"

#include "sim/game/abilities/ability_data.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/minds/training_ai_mind.h"
#include "sim/game/rules/game_rules_data.h"
#include "sim/state/events.h"
#include "sim/state/frame.h"

namespace skirlane_sim {

TallyingSimulation::TallyingSimulation(const kit::SessionConfig& sessionConfig,
                                       const std::shared_ptr<const sim::RuntimeConfig>& config,
                                       const sim::SimulationConfig* simulationConfig, const sim::BakedContent& content)
    : sim::MatchSimulation(sessionConfig, config, simulationConfig), content_(content) {
    for (const auto* hero : content.AllOf<sim::CharacterData>()) {
        // Slots past the fourth are left out because a hero's counters are an array of four. A
        // slot without a findable ability is skipped without shifting the later ones, so slot 2
        // stays slot 2.
        for (std::size_t slot = 0; slot < hero->initialAbilities.size() && slot < 4; ++slot) {
            const auto& guid = hero->initialAbilities[slot].Guid;
            const auto* ability = guid ? content.Find<sim::AbilityData>(*guid) : nullptr;
            if (ability == nullptr) continue;
            // The ability's id is the key, so if two heroes start with the same ability, its uses
            // go to the hero that comes later in the content.
            abilitySlots_[ability->Id()] = {hero->Name(), static_cast<int>(slot)};
            // An ability whose behavior is not found gets no entry state, and Count then leaves
            // its uses out.
            if (const auto* entry = ability->behavior.Guid ? content.Find(*ability->behavior.Guid) : nullptr)
                entryStates_[ability->Id()] = entry->Id();
        }
        // Gives a hero that uses no ability a row of four zeros rather than no row.
        tally_.abilityUses[hero->Name()] = {};
    }
}

void TallyingSimulation::AfterTick(kit::FrameBase& frame, kit::EventFilter& events) {
    sim::MatchSimulation::AfterTick(frame, events);
    auto* game = dynamic_cast<sim::Frame*>(&frame);
    // A predicted tick can be simulated again, so counting it too could count one death twice.
    if (game != nullptr && game->IsVerified) {
        Count(*game);
        CountBombs(*game);
    }
    if (OnTick) OnTick(frame);
}

void TallyingSimulation::Count(sim::Frame& frame) {
    for (kit::EventBase* e = frame.EventHead(); e != nullptr; e = e->Tail) {
        if (auto* died = dynamic_cast<sim::EventCharacterDied*>(e)) {
            // A killer that is unset, or is the victim's own mind, leaves the death unclaimed.
            const bool claimed = died->killer() != sim::EntityRefMind{} && died->killer() != died->who().Fields.Mind;
            ++(claimed ? tally_.kills : tally_.unclaimedDeaths);
            // This comes on top of the kill or unclaimed death, so one death can raise two
            // counters. Without a circle the position is not tested.
            const bool ringed = sim::TrainingAIMind::DeathCircle() != sim::EntityRef::None;
            if (ringed && !sim::TrainingAIMind::SafeFromDeathCircle(died->who().Transform2D.Position))
                ++tally_.circleDeaths;
        } else if (auto* revive = dynamic_cast<sim::EventReviveCompleted*>(e)) {
            if (revive->IsVerified()) ++tally_.revives;
        } else if (auto* entered = dynamic_cast<sim::EventAbilityEnteredState*>(e)) {
            // One use is one entry into the behavior's entry state; events for the ability's other
            // states are passed over, so an ability that runs through three states still counts
            // once.
            const auto slot = abilitySlots_.find(entered->Ability()._id);
            const auto entry = entryStates_.find(entered->Ability()._id);
            if (slot != abilitySlots_.end() && entry != entryStates_.end() && entry->second == entered->state()._id)
                ++tally_.abilityUses[slot->second.first][static_cast<std::size_t>(slot->second.second)];
        } else if (auto* dm = dynamic_cast<sim::EventGameEnded_Deathmatch*>(e)) {
            tally_.ended = true;
            tally_.winner = HeroOfMind(frame, dm->winner());
        } else if (auto* lms = dynamic_cast<sim::EventGameEnded_LastManStanding*>(e)) {
            tally_.ended = true;
            tally_.winner = HeroOfMind(frame, lms->winner());
        } else if (auto* tdm = dynamic_cast<sim::EventGameEnded_TeamDeathmatch*>(e)) {
            tally_.ended = true;
            if (const auto* team = tdm->winningTeam().Asset()) tally_.winner = team->Guid();
        } else if (auto* lts = dynamic_cast<sim::EventGameEnded_LastTeamStanding*>(e)) {
            tally_.ended = true;
            if (const auto* team = lts->winningTeam().Asset()) tally_.winner = team->Guid();
        } else if (auto* bd = dynamic_cast<sim::EventGameEnded_BombDefusal*>(e)) {
            tally_.ended = true;
            // Winning teams are joined with spaces and unset references skipped: GUIDs A and B in
            // the first and third place give "A B".
            for (const auto& ref : {bd->winningTeams0(), bd->winningTeams1(), bd->winningTeams2(), bd->winningTeams3()})
                if (const auto* team = ref.Asset()) tally_.winner += (tally_.winner.empty() ? "" : " ") + team->Guid();
        } else if (auto* sp = dynamic_cast<sim::EventGameEnded_Singleplayer*>(e)) {
            tally_.ended = true;
            tally_.winner = sp->won() ? "won" : "lost";
        }
    }
}

void TallyingSimulation::CountBombs(sim::Frame& frame) {
    auto* bombs = frame.Entities()->Slots<sim::Behavior_Bomb>();
    for (std::size_t i = 0; i < bombStates_.size(); ++i) {
        sim::Behavior_Bomb& bomb = bombs[i];
        // An inactive slot reads as -1 whatever state its fields still hold, so a bomb planted
        // later in the same slot counts anew.
        const std::int32_t now =
            bomb._entity._active ? static_cast<std::int32_t>(bomb.Fields.stateType) : std::int32_t{-1};
        const auto planted = static_cast<std::int32_t>(sim::Behavior_Bomb_StateType::Planted);
        const auto defused = static_cast<std::int32_t>(sim::Behavior_Bomb_StateType::Defused);
        // Only the change into a state counts. A slot that reads -1, planted, planted, defused
        // over four verified ticks gives one plant and one defuse.
        if (now == planted && bombStates_[i] != planted) ++tally_.plants;
        if (now == defused && bombStates_[i] != defused) ++tally_.defuses;
        bombStates_[i] = now;
    }
}

std::string TallyingSimulation::HeroOfMind(sim::Frame& frame, sim::EntityRefMind ref) const {
    // A reference without a mind, or a mind without a character template, gives an empty name.
    const sim::Mind* mind = frame.GetMind(ref);
    if (mind == nullptr) return {};
    const auto* hero = mind->Fields._CharacterTemplate.Asset();
    return hero != nullptr ? hero->Name() : std::string{};
}

} // namespace skirlane_sim
