/*
 * Fills a scenario's goal panel from the rules and the current frame. The goal lines depend on the
 * rules alone and are formatted when the rules object changes, while the status lines are rebuilt
 * on each update because the clock and the foe count move with the match. Objective templates are
 * told apart by dynamic_cast; a kind without wording gives an empty string, which the joining code
 * drops together with its separator.
 */
#include "client/modes/hud/scenario_objective_text.h"

#include "client/modes/rules/match_reads.h"
#include "platform/engine/scene/object.h"
#include "sim/game/characters/character.h"
#include "sim/game/rules/singleplayer.h"
#include "sim/game/world/linked_asset.h"
#include "sim/state/entity.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace client {
namespace {

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->text = MatchReads::WithLineBreaks(value);
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Rounds up, so 0.2 seconds left still reads as one second and zero appears only once the time is
// used up. Negative input counts as zero.
std::string Clock(double seconds) {
    return MatchReads::ClockText(static_cast<std::int64_t>(std::ceil(std::max(seconds, 0.0))));
}

/// What completing `objective` means to the player, as a goal when `winning`, else as what to avoid.
std::string Describe(const sim::SingleplayerObjectiveTemplate* objective, bool winning) {
    // A time limit among the failure conditions gives no goal line; its clock is part of the
    // status text.
    if (const auto* time = dynamic_cast<const sim::TimeElapses*>(objective))
        return winning ? "hold out for " + Clock(time->seconds.AsDouble()) : "";
    const auto* dies = dynamic_cast<const sim::TeamDies*>(objective);
    // Casting a null pointer gives null, so a link that resolves to no asset also ends here with
    // an empty line.
    if (dies == nullptr) return "";
    const bool foes = dies->team == sim::Alignment_Union_Singleplayer_Team::Foe;
    if (!winning) return foes ? "" : "Don't get knocked out";
    if (!foes) return "";
    if (const sim::BehaviorTemplate* filter = sim::LinkedAsset(dies->onlyMembersWithThis))
        return "knock out the " + Lowered(filter->Name());
    return "knock out every enemy";
}

std::string Capitalised(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

/// Foes still up that a winning `TeamDies` asks for; none when no objective counts foes.
std::optional<int> FoesLeft(const sim::Singleplayer& rules) {
    std::optional<int> left;
    sim::Frame* frame = MatchReads::Frame();
    if (frame == nullptr || frame->Entities() == nullptr) return left;
    for (const auto& link : rules.objectives) {
        const auto* dies = dynamic_cast<const sim::TeamDies*>(sim::LinkedAsset(link));
        if (dies == nullptr || dies->team != sim::Alignment_Union_Singleplayer_Team::Foe) continue;
        const sim::BehaviorTemplate* filter = sim::LinkedAsset(dies->onlyMembersWithThis);
        int count = 0;
        auto characters = frame->GetAllCharacters();
        while (characters.Next()) {
            sim::Character* character = characters.Current;
            const sim::Mind* mind = MatchReads::MindOf(character);
            // The alignment has to be known to exist before its team is read; a character without
            // a mind or an alignment is not counted.
            if (!MatchReads::IsAlive(character) || mind == nullptr || !mind->Fields.alignment.hasValue ||
                mind->Fields.alignment.state.singleplayer.Team != dies->team)
                continue;
            if (filter == nullptr || sim::Entity::HasComponent(&character->_entity, filter->Guid())) ++count;
        }
        // GoalText joins objectives with "or", so the one nearest completion counts: 5 foes up in
        // all and 2 with the filtered behaviour give 2. For the first objective, value_or makes
        // the minimum its own count.
        left = std::min(left.value_or(count), count);
    }
    return left;
}

struct Deadline {
    // Infinity stands for "no timed entity found"; StatusText tests for it with isfinite.
    double remaining = std::numeric_limits<double>::infinity();
    bool winning = false;
};

template <class Kind>
void Soonest(sim::Frame& frame, bool winning, Deadline& soonest) {
    auto all = frame.GetAll<Kind>();
    while (all.Next()) {
        // The cast comes first because the elapsed time read below belongs to timed templates
        // only.
        const auto* time = dynamic_cast<const sim::TimeElapses*>(all.Current->Fields.Data._Template.Asset());
        if (time == nullptr) continue;
        const double remaining =
            time->seconds.AsDouble() - all.Current->Fields.Data.State.TimeElapses.Elapsed.AsDouble();
        // Strictly less, so a tie keeps the earlier find. StatusText asks the objectives first,
        // and a goal and a limit both at 42 seconds show "Hold out 0:42".
        if (remaining < soonest.remaining) soonest = {remaining, winning};
    }
}

} // namespace

std::string SingleplayerObjectiveText::GoalText(const sim::Singleplayer& rules) {
    std::string wins;
    for (const auto& link : rules.objectives) {
        const std::string line = Describe(sim::LinkedAsset(link), true);
        if (line.empty()) continue;
        wins += (wins.empty() ? "" : " or ") + line;
    }
    // Capitalised after joining, so only the first goal gets the capital: "Hold out for 0:42 or
    // knock out every enemy".
    std::string text = Capitalised(wins);
    for (const auto& link : rules.failureConditions) {
        const std::string line = Describe(sim::LinkedAsset(link), false);
        if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
    }
    return text;
}

std::string SingleplayerObjectiveText::StatusText(const sim::Singleplayer& rules) {
    std::string text;
    if (sim::Frame* frame = MatchReads::Frame(); frame != nullptr && frame->Entities() != nullptr) {
        Deadline soonest;
        Soonest<sim::SingleplayerObjectiveEntity>(*frame, true, soonest);
        Soonest<sim::SingleplayerFailureConditionEntity>(*frame, false, soonest);
        if (std::isfinite(soonest.remaining))
            text = (soonest.winning ? "Hold out " : "Time left ") + Clock(soonest.remaining);
    }
    // Tests that a count exists, not that it is above zero, so "Enemies left: 0" is still shown.
    if (const auto left = FoesLeft(rules))
        text += (text.empty() ? "" : "\n") + std::string("Enemies left: ") + std::to_string(*left);
    return text;
}

void SingleplayerObjectiveText::Update() {
    const auto* rules = MatchReads::Rules<sim::Singleplayer>();
    const bool hasGoals = rules != nullptr && !(rules->objectives.empty() && rules->failureConditions.empty());
    if (auto* object = panel.Get(); object != nullptr && object->ActiveSelf() != hasGoals) object->SetActive(hasGoals);
    if (!hasGoals) return;
    // Compares addresses only, so the goal text relies on a rules object keeping its goals while
    // it is shown.
    if (shownFor_ != rules) {
        shownFor_ = rules;
        SetText(goal, GoalText(*rules));
    }
    SetText(status, StatusText(*rules));
}

} // namespace client
