/*
 * Turns the match state read through MatchReads into texts, colours and rows on the scoreboard
 * panels. For team modes, TeamScoreboard::Update asks the mode's own Mode() for teams, scores, an
 * optional round and a function that fills a row, then matches the number of team blocks to the
 * teams and passes each block its values. A block gives its minds to ScoreRows, which also makes
 * and removes the rows of the teamless board. Data flows one way, from the match to the widgets.
 * Widgets are reached through handles that may be empty, so the setters check before they write.
 */
#include "client/modes/hud/scoreboard.h"

#include "client/modes/rules/game_rules_data_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/world.h"
#include "sim/game/minds/mind_fields.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"

namespace client {
namespace {

// An empty handle is skipped, so a row view without a revives text still works with the
// three-number SetStats.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->text = value;
}

// Gives null without a mode host or when the view name is empty, so callers have to check the
// result.
engine::Object* Make(const std::string& view, engine::Object& parent) {
    ModeHost* host = ModeHost::Get();
    return host != nullptr && !view.empty() ? host->Instantiate(view, &parent) : nullptr;
}

} // namespace

void PlayerScoreEntry::SetHighlight(bool on) {
    if (auto* object = highlight.Get()) object->SetActive(on);
}
void PlayerScoreEntry::SetName(const std::string& name) {
    SetText(playerName, name);
}
// Leaves the revives text untouched; modes that count revives use the three-argument overload,
// which calls this one first.
void PlayerScoreEntry::SetStats(std::int32_t kills, std::int32_t deaths) {
    SetText(k, std::to_string(kills));
    SetText(d, std::to_string(deaths));
}
void PlayerScoreEntry::SetStats(std::int32_t kills, std::int32_t deaths, std::int32_t revives) {
    SetStats(kills, deaths);
    SetText(r, std::to_string(revives));
}
void PlayerScoreEntry::SetColor(glm::vec4 color) {
    for (const auto* text : {&playerName, &k, &d, &r})
        if (auto* widget = text->Get()) widget->colour = color;
}

// Keeps one separator fewer than rows, or none when there are no rows. Growing from 2 rows to 3
// adds a separator and then a row, which gives 3 rows and 2 separators. When a row can't be made,
// the rows already there stay, so Count() may be below `count` afterwards.
bool ScoreRows::Resize(std::size_t count, const std::string& rowView, const std::string& separatorView,
                       engine::Object& parent) {
    while (rows.size() < count) {
        // The separator is made before its row so that it comes between the two rows in order of
        // creation. Its handle is stored even if Make gave null, which keeps the two lists in
        // step.
        if (!rows.empty()) separators.emplace_back(Make(separatorView, parent));
        engine::Object* row = Make(rowView, parent);
        PlayerScoreEntry* entry = row != nullptr ? row->GetComponentInChildren<PlayerScoreEntry>(true) : nullptr;
        if (entry == nullptr) {
            // The view may exist but hold no PlayerScoreEntry. Its object and the separator just
            // added are taken back, so the next call starts from the same state instead of piling
            // up leftovers.
            if (row != nullptr) row->GetWorld().Destroy(*row);
            if (!rows.empty()) {
                if (auto* separator = separators.back().Get()) separator->GetWorld().Destroy(*separator);
                separators.pop_back();
            }
            return false;
        }
        rows.emplace_back(entry);
    }
    while (rows.size() > count) {
        // A row whose object is already gone has an empty handle; it is still popped, or the loop
        // would not end.
        if (auto* row = rows.back().Get()) row->GetWorld().Destroy(row->GetObject());
        rows.pop_back();
        // Shrinking from 3 rows to 1 removes a separator with each of the two rows. When the last
        // row goes there is no separator left to take.
        if (!rows.empty() && !separators.empty()) {
            if (auto* separator = separators.back().Get()) separator->GetWorld().Destroy(*separator);
            separators.pop_back();
        }
    }
    return true;
}

// The texts are gathered once, so a text added under the object later does not take the team
// colour through this list.
void ScoreboardTeamEntry::Start() {
    if (auto* under = colorAllTextUnderThis.Get())
        for (auto* text : under->GetComponentsInChildren<engine::Text>(true)) extraColorableText.emplace_back(text);
    initialized = true;
}

void ScoreboardTeamEntry::SetTeamName(const std::string& name) {
    SetText(teamName, name);
}
void ScoreboardTeamEntry::SetScore(std::int32_t value) {
    SetText(score, std::to_string(value));
}
void ScoreboardTeamEntry::SetColor(glm::vec4 color) {
    // The board's Update sets the colour again on each full pass, so a block that has not started
    // yet gets it on a later one.
    if (!initialized) return;
    for (const auto* text : {&score, &teamName})
        if (auto* widget = text->Get()) widget->colour = color;
    for (const auto& text : extraColorableText)
        if (auto* widget = text.Get()) widget->colour = color;
}

// Row i shows minds[i]. Resize may leave fewer rows than minds but never more, so looping to
// Count() keeps the index inside `minds`. `stats` is called without a check and must not be null.
void ScoreboardTeamEntry::SetMinds(const std::vector<sim::EntityRefMind>& minds,
                                   void (*stats)(PlayerScoreEntry&, const sim::Mind&)) {
    members.Resize(minds.size(), teamMemberView, separatorView, GetObject());
    const sim::Mind* viewer = MatchReads::Viewer();
    for (std::size_t i = 0; i < members.Count(); ++i) {
        PlayerScoreEntry* row = members.Row(i);
        const sim::Mind* mind = MatchReads::MindOf(minds[i]);
        // A row that can't be filled is passed over without shifting the ones after it, and keeps
        // its earlier texts.
        if (row == nullptr || mind == nullptr) continue;
        row->SetHighlight(viewer != nullptr && MatchReads::RefOf(viewer) == minds[i]);
        row->SetName(MatchReads::MindName(*mind));
        stats(*row, *mind);
    }
}

void TeamScoreboard::ToggleShown() {
    GetObject().SetActive(!GetObject().ActiveSelf());
}

// The result refers to membersCache, which the next call clears and refills. Use it up before
// asking for another team, as Update does.
const std::vector<sim::EntityRefMind>& TeamScoreboard::Members(std::int32_t teamIdx) {
    membersCache.clear();
    for (const sim::Mind* mind : MatchReads::Minds())
        if (MatchReads::TeamIndex(*mind) == teamIdx) membersCache.push_back(MatchReads::RefOf(mind));
    return membersCache;
}

// Runs in stages that can end early: without a running mode nothing is touched, and without a
// viewer the number of blocks is still corrected but their texts are not rewritten.
void TeamScoreboard::Update() {
    const std::optional<ModeView> mode = Mode();
    if (!mode) return;
    engine::Object* parent = entryParent.Get() != nullptr ? entryParent.Get() : &GetObject();
    ModeHost* host = ModeHost::Get();
    while (scoreEntries.size() < mode->teams.size()) {
        engine::Object* block = host != nullptr ? host->Instantiate(scoreEntryView, parent) : nullptr;
        auto* entry = block != nullptr ? block->GetComponentInChildren<ScoreboardTeamEntry>(true) : nullptr;
        if (entry == nullptr) return;
        scoreEntries.emplace_back(entry);
    }
    while (scoreEntries.size() > mode->teams.size()) {
        if (auto* entry = scoreEntries.back().Get()) GetWorld().Destroy(entry->GetObject());
        scoreEntries.pop_back();
    }
    const sim::Mind* viewer = MatchReads::Viewer();
    if (viewer == nullptr) return;
    const std::int32_t own = MatchReads::TeamIndex(*viewer);
    // The line makes sense only for a viewer on one of two teams. `1 - own` is then the other
    // index: 0 gives 1 and 1 gives 0. With an own score of 3 against 5 the text is "Losing". In
    // other cases it keeps what it had.
    if (mode->teams.size() == 2 && (own == 0 || own == 1)) {
        const std::int32_t ownScore = MatchReads::ScoreOf(*mode->scores, own);
        const std::int32_t otherScore = MatchReads::ScoreOf(*mode->scores, 1 - own);
        SetText(winningOrLosing, ownScore > otherScore ? "Winning" : ownScore < otherScore ? "Losing" : "Tied");
    }
    if (GameRulesDataAsset* rules = MatchReads::RulesAsset()) SetText(objective, rules->ShortWinDescription());
    if (mode->round) SetText(roundNumber, "Round " + std::to_string(*mode->round));
    for (std::size_t i = 0; i < scoreEntries.size(); ++i) {
        ScoreboardTeamEntry* entry = scoreEntries[i].Get();
        if (entry == nullptr) continue;
        // A block's place in the list is its team index, which ties together the look, the score
        // and the members below.
        const auto team = static_cast<std::int32_t>(i);
        const TeamLook look = MatchReads::TeamAt(mode->teams, team);
        entry->SetTeamName(look.teamName + " team");
        entry->SetScore(MatchReads::ScoreOf(*mode->scores, team));
        entry->SetColor(look.color);
        entry->SetMinds(Members(team), mode->stats);
    }
}

std::optional<TeamScoreboard::ModeView> TeamDeathmatchScoreboard::Mode() const {
    const auto* rules = MatchReads::Rules<sim::TeamDeathmatch>();
    if (rules == nullptr) return std::nullopt;
    // The view points at the scores in the match state and does not copy them, so it is meant for
    // the update that asked for it. The lambda captures nothing, which is what lets it convert to
    // the plain function pointer in ModeView.
    return ModeView{rules->teams, &MatchReads::State()->teamDeathmatch.TeamScores, std::nullopt,
                    [](PlayerScoreEntry& row, const sim::Mind& mind) {
                        const auto& stats = mind.Fields.GameRulesState.teamDeathmatch;
                        row.SetStats(stats.kills, stats.deaths);
                    }};
}

std::optional<TeamScoreboard::ModeView> LastTeamStandingScoreboard::Mode() const {
    const auto* rules = MatchReads::Rules<sim::LastTeamStanding>();
    if (rules == nullptr) return std::nullopt;
    const auto& state = MatchReads::State()->LastTeamStanding;
    return ModeView{rules->teams, &state.TeamScores, state.RoundNumber,
                    [](PlayerScoreEntry& row, const sim::Mind& mind) {
                        const auto& stats = mind.Fields.GameRulesState.LastTeamStanding;
                        // Of the three team modes, this one fills the revives column.
                        row.SetStats(stats.KillCount, stats.DeathCount, stats.ReviveTeammateCount);
                    }};
}

std::optional<TeamScoreboard::ModeView> BombDefusalScoreboard::Mode() const {
    const auto* rules = MatchReads::Rules<sim::BombDefusal>();
    if (rules == nullptr) return std::nullopt;
    const auto& state = MatchReads::State()->BombDefusal;
    return ModeView{MatchReads::TeamLinks(*rules), &state.teamScores, state.roundNumber,
                    [](PlayerScoreEntry& row, const sim::Mind& mind) {
                        const auto& stats = mind.Fields.GameRulesState.BombDefusal;
                        row.SetStats(stats.kills, stats.deaths);
                    }};
}

void DeathmatchScoreboard::ToggleShown() {
    GetObject().SetActive(!GetObject().ActiveSelf());
}

void DeathmatchScoreboard::PopulateMindCache() {
    mindCache.clear();
    // Row i of the board later shows entry i of this list, so the rows follow the order of Minds()
    // and are not sorted by kills.
    for (const sim::Mind* mind : MatchReads::Minds()) mindCache.push_back({mind});
}

// The local player's own entry counts too, so a sole leader gets 1. With kills of 7, 5, 5 and 2, a
// player on 5 gets 3, and so does the other player on 5.
std::int32_t DeathmatchScoreboard::RankOf(const sim::Mind& local, const std::vector<MindPointer>& minds) {
    const std::int32_t own = local.Fields.GameRulesState.Deathmatch.kills;
    std::int32_t rankValue = 0;
    for (const MindPointer& mind : minds)
        if (mind.value->Fields.GameRulesState.Deathmatch.kills >= own) ++rankValue;
    return rankValue;
}

void DeathmatchScoreboard::Update() {
    if (MatchReads::Rules<sim::Deathmatch>() == nullptr) return;
    PopulateMindCache();
    engine::Object* parent = spawnViewsUnder.Get() != nullptr ? spawnViewsUnder.Get() : &GetObject();
    scoreEntries.Resize(mindCache.size(), scoreEntryView, separatorView, *parent);
    GameRulesDataAsset* rules = MatchReads::RulesAsset();
    if (rules != nullptr) SetText(objective, rules->ShortWinDescription());
    const sim::Mind* local = MatchReads::LocalMind();
    if (local == nullptr) return;
    SetText(rank, MatchReads::Ordinal(RankOf(*local, mindCache)));
    // Both bounds matter: Resize can stop short of the number of minds, and its result is not
    // looked at here.
    for (std::size_t i = 0; i < scoreEntries.Count() && i < mindCache.size(); ++i) {
        // ScoreRows holds rows by their base type. An empty handle or a row of another type gives
        // null here and is skipped.
        auto* row = dynamic_cast<TeamlessPlayerScoreEntry*>(scoreEntries.Row(i));
        if (row == nullptr) continue;
        const sim::Mind& mind = *mindCache[i].value;
        // Compares addresses, not references as the team blocks do, so both pointers have to come
        // from the same frame's minds.
        row->SetHighlight(&mind == local);
        row->SetPlayerName(MatchReads::MindName(mind));
        if (rules != nullptr) row->SetColor(rules->PlayerColor(MatchReads::RefOf(&mind)));
        row->SetStats(mind.Fields.GameRulesState.Deathmatch.kills, mind.Fields.GameRulesState.Deathmatch.deaths);
    }
}

} // namespace client
