/*
 * These helpers answer questions about the running match by asking the current frame and the mode
 * host anew on each call, so nothing is cached between calls. The frame side builds up in steps:
 * the frame gives the rules and the minds, a mind gives its character, and the null checks sit at
 * each step so that calls can be chained. The host side supplies what the frame lacks, such as the
 * local mind, display names and team looks. The remaining functions only turn numbers and text
 * into what the screen shows.
 */
#include "client/modes/rules/match_reads.h"

#include "sim/game/characters/character.h"
#include "sim/game/minds/mind_data.h"
#include "sim/game/minds/player_mind.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/game_rules_data.h"

#include <fmt/format.h>

#include <cmath>

namespace client::MatchReads {

sim::Frame* Frame() {
    return sim::Frame::Current;
}

sim::GameRulesData* RulesTemplate() {
    sim::Frame* f = Frame();
    if (f == nullptr || f->Global() == nullptr) return nullptr;
    return f->Global()->GameRules.Template.Asset();
}

sim::GameRulesState* State() {
    sim::Frame* f = Frame();
    if (f == nullptr || f->Global() == nullptr) return nullptr;
    return &f->Global()->GameRules.State;
}

// Needs both sources: the frame says which mode runs and the host maps it to its container, so a
// missing host or missing rules gives null.
GameRulesDataAsset* RulesAsset() {
    ModeHost* host = ModeHost::Get();
    sim::GameRulesData* rules = RulesTemplate();
    return host != nullptr && rules != nullptr ? host->RulesAsset(rules) : nullptr;
}

std::vector<sim::Mind*> Minds() {
    std::vector<sim::Mind*> minds;
    sim::Frame* f = Frame();
    if (f == nullptr || f->Entities() == nullptr) return minds;
    auto it = f->GetAllMinds();
    while (it.Next()) minds.push_back(it.Current);
    return minds;
}

// The default reference names no mind and is turned away before the lookup.
sim::Mind* MindOf(sim::EntityRefMind ref) {
    sim::Frame* f = Frame();
    if (f == nullptr || f->Entities() == nullptr || ref == sim::EntityRefMind{}) return nullptr;
    return f->GetMind(ref);
}

sim::Character* CharacterOf(const sim::Mind* mind) {
    if (mind == nullptr || Frame() == nullptr) return nullptr;
    return sim::MindOps::Character(mind);
}

sim::Mind* MindOf(const sim::Character* character) {
    return character != nullptr ? MindOf(character->Fields.Mind) : nullptr;
}

bool IsAlive(sim::Character* character) {
    return character != nullptr && sim::CharacterOps::IsAlive(character);
}

bool IsHuman(const sim::Mind* mind) {
    return mind != nullptr && sim::MindOps::TemplateIs<sim::PlayerMind>(mind);
}

std::int32_t TeamIndex(const sim::Mind& mind) {
    return mind.Fields.alignment.state.team.teamIdx;
}

sim::Mind* LocalMind() {
    ModeHost* host = ModeHost::Get();
    return host != nullptr ? host->LocalMind() : nullptr;
}

// The local mind wins even when another is focused; the focus counts only for a client without a
// mind of its own.
sim::Mind* Viewer() {
    if (sim::Mind* local = LocalMind()) return local;
    ModeHost* host = ModeHost::Get();
    return host != nullptr ? host->FocusedMind() : nullptr;
}

sim::Character* LocalCharacter() {
    return CharacterOf(LocalMind());
}

bool LocalIsAlive() {
    return IsAlive(LocalCharacter());
}

sim::EntityRefMind RefOf(const sim::Mind* mind) {
    if (mind == nullptr) return {};
    return static_cast<sim::EntityRefMind>(mind->_entity._ref);
}

std::string MindName(const sim::Mind& mind) {
    ModeHost* host = ModeHost::Get();
    return host != nullptr ? host->MindName(mind) : std::string();
}

// The negative check comes before the cast, since -1 as an unsigned size would be a huge number.
TeamLook TeamAt(const std::vector<sim::TeamDataLink>& teams, std::int32_t index) {
    ModeHost* host = ModeHost::Get();
    if (host == nullptr || index < 0 || static_cast<std::size_t>(index) >= teams.size()) return {};
    return host->Team(teams[static_cast<std::size_t>(index)].Instance()).value_or(TeamLook{});
}

// Keeps the order of the rules, so a team index also selects the matching link when this list is
// passed to TeamAt.
std::vector<sim::TeamDataLink> TeamLinks(const sim::BombDefusal& rules) {
    std::vector<sim::TeamDataLink> links;
    links.reserve(rules.teams.size());
    for (const auto& team : rules.teams) links.push_back(team.link);
    return links;
}

std::int32_t ScoreOf(const sim::TeamScores& scores, std::int32_t index) {
    if (index < 0 || index >= sim::TeamScores::ScoresSize) return 0;
    return scores.Scores[index];
}

// Minutes are not split into hours: 75 gives "1:15" and 3600 gives "60:00".
std::string ClockText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    return fmt::format("{}:{:02}", seconds / 60, seconds % 60);
}

std::string Ordinal(std::int32_t n) {
    switch (n) {
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    default:
        return fmt::format("{}th", n);
    }
}

std::string CeilText(float seconds) {
    // Converting infinity or NaN to an integer is undefined, so both show as "0". Otherwise 2.1
    // gives "3" and 2.0 gives "2".
    if (!std::isfinite(seconds)) return "0";
    return fmt::format("{}", static_cast<long long>(std::ceil(seconds)));
}

std::string WithLineBreaks(std::string text) {
    // The search resumes where the tag was found, so adjacent tags are both replaced; each pass
    // removes one tag, which ends the loop.
    for (std::size_t at = text.find("<br>"); at != std::string::npos; at = text.find("<br>", at))
        text.replace(at, 4, "\n");
    return text;
}

} // namespace client::MatchReads
