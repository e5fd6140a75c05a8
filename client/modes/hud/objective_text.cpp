/*
 * Fills the objective lines, countdowns and round results of the match modes, and keeps last man
 * standing's list of remaining heroes with their lives. Each mode's component first asks
 * MatchReads for the rules of its own mode and does nothing when another mode runs. It then reads
 * the state's tag, switches the objects that belong to the round start, and reads only the fields
 * of the current phase. Lines are made from small records or numbers through cached strings. Lists
 * of views grow and shrink at the end until their length fits, and their contents are then written
 * again.
 */
#include "client/modes/hud/objective_text.h"

#include "client/modes/rules/game_rules_data_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/world.h"
#include "platform/kit/log.h"
#include "sim/game/characters/character_data.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_man_standing.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/systems.h"

#include <cmath>
#include <stdexcept>

namespace client {
namespace {

// An unset or expired handle is skipped, so a template may leave out any of these texts.
void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->text = value;
}

// Used to compare countdown times. NaN is not equal to itself, so mapping non-finite times to 0
// keeps such a value from looking changed on every comparison.
float Ceil(float seconds) {
    return std::isfinite(seconds) ? std::ceil(seconds) : 0.0f;
}

// None when there is no viewer or the viewer's index is outside the list. An empty result equals
// no team's GUID, so the objective texts then treat no team as the viewer's own.
std::optional<std::string> MyTeam(const std::vector<sim::TeamDataLink>& teams) {
    const sim::Mind* viewer = MatchReads::Viewer();
    if (viewer == nullptr) return std::nullopt;
    const std::int32_t index = MatchReads::TeamIndex(*viewer);
    if (index < 0 || static_cast<std::size_t>(index) >= teams.size()) return std::nullopt;
    return teams[static_cast<std::size_t>(index)].Guid;
}

// Finds the position of the GUID first because TeamAt takes an index. With no GUID or no match the
// name is empty.
std::string TeamNameOf(const std::vector<sim::TeamDataLink>& teams, const std::optional<std::string>& guid) {
    for (std::size_t i = 0; i < teams.size(); ++i)
        if (teams[i].Guid == guid) return MatchReads::TeamAt(teams, static_cast<std::int32_t>(i)).teamName;
    return {};
}

} // namespace

void SetAllActive(const std::vector<engine::Handle<engine::Object>>& objects, bool active) {
    for (const auto& object : objects)
        if (auto* o = object.Get()) o->SetActive(active);
}

DeathmatchObjectiveText::DeathmatchObjectiveText()
    : countdownString(nullptr, [](const float& t) { return MatchReads::CeilText(t); }) {}

void DeathmatchObjectiveText::Update() {
    if (MatchReads::Rules<sim::Deathmatch>() == nullptr) return;
    const auto& state = MatchReads::State()->deathmatch;
    // The time until play belongs to the GameStart member of the union, so it is read only under
    // this tag.
    if (state.stateUnionType == sim::GameRulesState_Deathmatch_UnionType::GameStart) {
        SetAllActive(disableAfterGameStart, true);
        SetText(countdown, countdownString.Get(state.stateUnion.gameStart.timeUntilPlaying.AsFloat()));
    } else {
        SetAllActive(disableAfterGameStart, false);
    }
}

// For a viewer in a team named Red and a target of 20 this reads "Team Red", then "Defeat 20
// enemies to win" on a second line.
std::string TeamDeathmatchObjective::ToString() const {
    const auto* rules = MatchReads::Rules<sim::TeamDeathmatch>();
    return "Team " + TeamNameOf(teams, myTeam) + "\nDefeat " +
           std::to_string(rules != nullptr ? rules->playToScore : 0) + " enemies to win";
}

std::string LastTeamStandingObjective::ToString() const {
    std::string text = "Kill ";
    bool first = true;
    for (std::size_t i = 0; i < teams.size(); ++i) {
        if (teams[i].Guid == myTeam) continue;
        // Tracks the first name written instead of testing the index, because the viewer's own
        // team may come first in the list. With Red, Blue and Green and a viewer in Red, the text
        // is "Kill Blues, Greens".
        if (!first) text += ", ";
        first = false;
        text += MatchReads::TeamAt(teams, static_cast<std::int32_t>(i)).teamName + "s";
    }
    return text;
}

TeamDeathmatchObjectiveText::TeamDeathmatchObjectiveText() = default;

void TeamDeathmatchObjectiveText::Update() {
    if (MatchReads::Rules<sim::TeamDeathmatch>() == nullptr) return;
    UpdateCountdown();
    UpdateObjective();
}

// Only switches the objects shown before play; unlike the other modes' versions it writes no time.
void TeamDeathmatchObjectiveText::UpdateCountdown() {
    const auto& state = MatchReads::State()->teamDeathmatch;
    SetAllActive(disableAfterGameStart,
                 state.stateUnionType == sim::GameRulesState_TeamDeathmatch_UnionType::GameStart);
}

void TeamDeathmatchObjectiveText::UpdateObjective() {
    const auto* rules = MatchReads::Rules<sim::TeamDeathmatch>();
    // Without a viewer the text keeps its last value, since the line depends on which team is the
    // viewer's.
    if (rules == nullptr || MatchReads::Viewer() == nullptr) return;
    SetText(objective, objectiveString.Get({{rules->teams, MyTeam(rules->teams)}}));
}

LastTeamStandingObjectiveText::LastTeamStandingObjectiveText()
    : countdownString(nullptr, [](const float& t) { return MatchReads::CeilText(t); }),
      roundNumberString(nullptr, [](const std::int32_t& n) { return "Round " + std::to_string(n); }) {}

void LastTeamStandingObjectiveText::Update() {
    if (MatchReads::Rules<sim::LastTeamStanding>() == nullptr) return;
    UpdateCountdown();
    UpdateObjective();
}

// The tag is checked before the round number and time are written, because the time belongs to the
// RoundStart member alone.
void LastTeamStandingObjectiveText::UpdateCountdown() {
    const auto& state = MatchReads::State()->LastTeamStanding;
    const bool starting =
        state.GameState.RoundStart.UnionTag == sim::GameRulesState_LastTeamStandingState_RoundStart::ThisTag;
    SetAllActive(onlyShowAtRoundStart, starting);
    if (!starting) return;
    SetText(round, roundNumberString.Get(state.RoundNumber));
    SetText(countdown, countdownString.Get(state.GameState.RoundStart.TimeUntilPlaying.AsFloat()));
}

void LastTeamStandingObjectiveText::UpdateObjective() {
    const auto* rules = MatchReads::Rules<sim::LastTeamStanding>();
    if (rules == nullptr || MatchReads::Viewer() == nullptr) return;
    SetText(objective, objectiveString.Get({{rules->teams, MyTeam(rules->teams)}}));
}

void LastManStandingStock::SetColor(glm::vec4 color) {
    for (const auto& image : colorableImages)
        if (auto* widget = image.Get()) widget->colour = color;
}

// Brings the number of life icons in line with the mind's lives, then colours them all again, so a
// change of player colour or the step down to the last life shows in the same call.
void LastManStandingStockDisplay::Update(const sim::Mind& mind) {
    const std::int32_t lives = mind.Fields.GameRulesState.LastManStanding.livesRemaining;
    GameRulesDataAsset* mode = MatchReads::RulesAsset();
    const glm::vec4 color = mode != nullptr ? mode->PlayerColor(MatchReads::RefOf(&mind)) : glm::vec4(1);
    ModeHost* host = ModeHost::Get();
    engine::Object* parent = spawnUnder.Get();
    // With one icon and three lives this builds two more. Without a host or a parent nothing is
    // added.
    while (host != nullptr && parent != nullptr && static_cast<std::int32_t>(spawned.size()) < lives) {
        engine::Object* life = host->Instantiate(lifeView, parent);
        auto* stock = life != nullptr ? life->GetComponentInChildren<LastManStandingStock>(true) : nullptr;
        // The list did not grow, so without this break the loop would never end.
        if (stock == nullptr) break;
        spawned.emplace_back(stock);
    }
    // A negative count is treated as zero. Compared with -1, an empty list would still be too
    // long, and back() on an empty vector is undefined.
    while (static_cast<std::int32_t>(spawned.size()) > std::max(lives, 0)) {
        // The icon may already be gone with its parent. Its entry is dropped either way, so the
        // list still shrinks and the loop ends.
        if (auto* stock = spawned.back().Get()) stock->GetWorld().Destroy(stock->GetObject());
        spawned.pop_back();
    }
    for (std::size_t i = 0; i < spawned.size(); ++i)
        if (auto* stock = spawned[i].Get()) stock->SetColor(i == 0 && lives <= 1 ? color * lastLifeColor : color);
}

void LastManStandingObjectiveTextRemainingHero::UpdateUI(const sim::Mind& mind) {
    SetText(playerName, MatchReads::MindName(mind));
    // The old picture stays when there is no icon widget, no host or no look for the hero.
    if (auto* icon = heroIcon.Get())
        if (ModeHost* host = ModeHost::Get())
            if (auto look = host->Hero(mind.Fields._CharacterTemplate.Asset())) icon->source = look->icon;
    stockDisplay.Update(mind);
}

// A player with no lives left still counts while the hero is alive, so the last life is played out
// on the list. Appends to `into` without emptying it; the caller does that.
void LastManStandingObjectiveText::PlayersRemaining::RemainingPlayers(std::vector<sim::EntityRefMind>& into) {
    for (const sim::Mind* mind : MatchReads::Minds())
        if (mind->Fields.GameRulesState.LastManStanding.livesRemaining > 0 ||
            MatchReads::IsAlive(MatchReads::CharacterOf(mind)))
            into.push_back(MatchReads::RefOf(mind));
}

void LastManStandingObjectiveText::PlayersRemaining::Update() {
    ModeHost* host = ModeHost::Get();
    if (host == nullptr || !host->GameStarted()) return;
    // The buffer is a member so that its memory is reused from frame to frame, and it has to be
    // emptied before it is filled.
    Update_remainingPlayers.clear();
    RemainingPlayers(Update_remainingPlayers);
    engine::Object* parent = spawnRemainingHeroUnder.Get();
    while (parent != nullptr && spawnedViews.size() < Update_remainingPlayers.size()) {
        engine::Object* entry = host->Instantiate(remainingHeroEntryView, parent);
        auto* view =
            entry != nullptr ? entry->GetComponentInChildren<LastManStandingObjectiveTextRemainingHero>(true) : nullptr;
        // As with the life icons, stops when an entry could not be built, since the list would not
        // get any longer.
        if (view == nullptr) break;
        spawnedViews.emplace_back(view);
    }
    while (spawnedViews.size() > Update_remainingPlayers.size()) {
        if (auto* view = spawnedViews.back().Get()) view->GetWorld().Destroy(view->GetObject());
        spawnedViews.pop_back();
    }
    // A view belongs to a position, not to a player. When B drops out of A, B, C, the third view
    // is destroyed and the second one shows C, which is why every view is written again on each
    // update.
    for (std::size_t i = 0; i < spawnedViews.size(); ++i)
        if (auto* view = spawnedViews[i].Get())
            if (const sim::Mind* mind = MatchReads::MindOf(Update_remainingPlayers[i])) view->UpdateUI(*mind);
}

// Destroys the entries and forgets them. It is called on every update outside play, where an empty
// list leaves it nothing to do.
void LastManStandingObjectiveText::PlayersRemaining::Clear() {
    for (const auto& view : spawnedViews)
        if (auto* v = view.Get()) v->GetWorld().Destroy(v->GetObject());
    spawnedViews.clear();
}

LastManStandingObjectiveText::LastManStandingObjectiveText()
    : countdownString([](const float& a, const float& b) { return Ceil(a) == Ceil(b); },
                      [](const float& t) { return MatchReads::CeilText(t); }) {}

void LastManStandingObjectiveText::Start() {
    Update();
}

// The entries hang under spawnRemainingHeroUnder, which need not be a child of this object, so
// they are destroyed here and not left to go with it.
void LastManStandingObjectiveText::OnDestroy() {
    playersRemaining.Clear();
}

// Three cases: the round start shows the countdown and no list, play shows the list, and anything
// else shows neither.
void LastManStandingObjectiveText::Update() {
    if (MatchReads::Rules<sim::LastManStanding>() == nullptr) return;
    const auto& state = MatchReads::State()->lastManStanding;
    if (state.state == sim::GameRulesState_LastManStandingStateType::RoundStart) {
        SetAllActive(disableAfterGameStart, true);
        SetText(countdown, countdownString.Get(state.timeUntilPlaying.AsFloat()));
        playersRemaining.Clear();
        return;
    }
    SetAllActive(disableAfterGameStart, false);
    sim::Frame* f = MatchReads::Frame();
    // The list also goes away when the rules system is switched off, even if the state still says
    // Playing.
    const bool playing = f != nullptr && f->SystemIsEnabled<sim::GameRulesSystem>() &&
                         state.state == sim::GameRulesState_LastManStandingStateType::Playing;
    if (playing)
        playersRemaining.Update();
    else
        playersRemaining.Clear();
}

BombDefusalObjectiveText::BombDefusalObjectiveText()
    : countdownString([](const float& a, const float& b) { return Ceil(a) == Ceil(b); },
                      [](const float& t) { return MatchReads::CeilText(t); }),
      roundNumberString(nullptr, [](const std::int32_t& n) { return "Round " + std::to_string(n); }) {}

std::string BombDefusalObjectiveText::Objective::ToString() const {
    return ObjectiveText(*this);
}

// The reason for the round's end determines the winning side, which is then compared with the side
// of the viewer's team as a plain number.
std::string BombDefusalObjectiveText::RoundResult::ToString() const {
    const auto winning =
        sim::BombDefusal::WinningSide(static_cast<sim::GameRulesState_BombDefusalRoundEndReasonType>(reason));
    return static_cast<std::int32_t>(winning) == mySide ? "Your team won!" : "Your team lost";
}

// Puts each winner on its own line, so a shared win by Red and Blue reads "Red wins!" above "Blue
// wins!".
std::string BombDefusalObjectiveText::GameResult::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < winningTeams.size(); ++i) {
        if (i > 0) text += "\n";
        text += winningTeams[i] + " wins!";
    }
    return text;
}

// Decides whether the cached objective line can be kept. A new field that affects ObjectiveText
// has to be compared here too, or the old line would stay on screen.
bool BombDefusalObjectiveText::CacheCompare(const Objective& a, const Objective& b) {
    return a.attacking == b.attacking && a.bombCarrier == b.bombCarrier && a.carrierIsLocal == b.carrierIsLocal &&
           a.bombState == b.bombState && a.roundType == b.roundType;
}

// Chooses the line from the record alone, without reading the match, which lets it be cached. An
// empty line means there is nothing to do, and UpdateObjective then hides the box.
std::string BombDefusalObjectiveText::ObjectiveText(const Objective& record) {
    using Round = sim::GameRulesState_BombDefusalRoundStateType;
    using Bomb = sim::BombAccess::StateType;
    switch (static_cast<Round>(record.roundType)) {
    case Round::RoundStart:
        return "Get the bomb!";
    case Round::RoundEnd:
        return "";
    case Round::Playing:
        break;
    default:
        throw std::runtime_error(kit::Format("Unhandled round state {0}", record.roundType));
    }
    // The bomb state is required only here, during play; the other round states have returned
    // already. UpdateObjective keeps this rule by not asking for a line when it finds no bomb.
    if (!record.bombState) throw std::runtime_error("Unhandled bomb state ");
    switch (static_cast<Bomb>(*record.bombState)) {
    case Bomb::Dropped:
        return record.attacking ? "Get the bomb!" : "Keep the bomb away from bomb sites!";
    case Bomb::Carried:
        // Defenders get the same line whoever carries the bomb. Only attackers are split into the
        // carrier, who plants, and the rest, who defend.
        if (!record.attacking) return "Keep the bomb away from bomb sites!";
        return record.carrierIsLocal ? "Plant the bomb!" : "Defend the bomb carrier!";
    case Bomb::Planted:
        return record.attacking ? "Defend the bomb!" : "Defuse the bomb!";
    case Bomb::Defused:
    case Bomb::Exploded:
        return "";
    }
    // Reached only for a number that matches none of the cases above.
    throw std::runtime_error(kit::Format("Unhandled bomb state {0}", *record.bombState));
}

void BombDefusalObjectiveText::Update() {
    if (MatchReads::Rules<sim::BombDefusal>() == nullptr) return;
    UpdateCountdown();
    UpdateObjective();
    UpdateRoundResult();
}

void BombDefusalObjectiveText::UpdateCountdown() {
    const auto& state = MatchReads::State()->BombDefusal;
    // The three update steps read the round's tag through RoundStart, Playing and RoundEnd in
    // turn, which relies on these members sharing it. Their other fields are read only once the
    // tag matches.
    const bool starting =
        state.roundState.RoundStart.stateType == sim::GameRulesState_BombDefusalRoundStateType::RoundStart;
    SetAllActive(onlyShowAtRoundStart, starting);
    if (!starting) return;
    SetText(round, roundNumberString.Get(state.roundNumber));
    SetText(countdown, countdownString.Get(state.roundState.RoundStart.TimeUntilPlaying.AsFloat()));
}

// Gathers what the line depends on into a record, then writes the line through the cache. The
// early returns leave the previous line and box as they were.
void BombDefusalObjectiveText::UpdateObjective() {
    const auto* rules = MatchReads::Rules<sim::BombDefusal>();
    const sim::Mind* local = MatchReads::LocalMind();
    if (rules == nullptr || local == nullptr) return;
    const auto& roundState = MatchReads::State()->BombDefusal.roundState;
    Objective objectiveRecord;
    objectiveRecord.roundType = static_cast<std::int32_t>(roundState.Playing.stateType);
    // Once the match is won nothing is left to do, even when the last round's end has turned to the next start.
    if (rules->IsGameOver())
        objectiveRecord.roundType = static_cast<std::int32_t>(sim::GameRulesState_BombDefusalRoundStateType::RoundEnd);
    if (objectiveRecord.roundType ==
        static_cast<std::int32_t>(sim::GameRulesState_BombDefusalRoundStateType::Playing)) {
        sim::Frame* f = MatchReads::Frame();
        sim::ActiveObject* bombObject = f->GetActiveObject(roundState.Playing.bomb);
        sim::Behavior_Bomb* bomb = bombObject != nullptr ? sim::BombAccess::StateOf(&bombObject->_entity) : nullptr;
        // Leaves before the text is made: ObjectiveText throws for a round in play whose record
        // has no bomb state.
        if (bomb == nullptr) return;
        objectiveRecord.bombState = static_cast<std::int32_t>(sim::BombAccess::Type(bomb));
        // The carrier is asked for only in this state, so in the others carrierIsLocal is left at
        // its default.
        if (sim::BombAccess::Type(bomb) == sim::BombAccess::StateType::Carried) {
            objectiveRecord.bombCarrier = sim::BombAccess::Carrier(bomb);
            const sim::Character* mine = MatchReads::LocalCharacter();
            objectiveRecord.carrierIsLocal =
                mine != nullptr && static_cast<sim::EntityRef>(objectiveRecord.bombCarrier) == mine->_entity._ref;
        }
    }
    // A team that is in none of the attacking entries is treated as defending.
    const std::int32_t team = MatchReads::TeamIndex(*local);
    for (const auto& entry : rules->AttackingTeams())
        if (entry.teamIdx == team) objectiveRecord.attacking = true;
    const std::string& line = objectiveString.Get(objectiveRecord);
    SetText(objective, line);
    // Hides the box with an empty line, so that no empty frame stays on screen after the round.
    if (auto* box = objectiveBox.Get()) box->SetActive(!line.empty());
}

// The match result comes before the round result, so once there are winners their names stay up
// whatever state the round moves to.
void BombDefusalObjectiveText::UpdateRoundResult() {
    auto* rules = MatchReads::Rules<sim::BombDefusal>();
    engine::Text* text = roundResult.Get();
    if (rules == nullptr || text == nullptr) return;
    const auto winners = rules->GetWinningTeams();
    if (!winners.empty()) {
        std::vector<std::string> names;
        names.reserve(winners.size());
        // Winners are given by GUID, so the team links are needed to find their names.
        const std::vector<sim::TeamDataLink> links = MatchReads::TeamLinks(*rules);
        for (const auto& winner : winners) names.push_back(TeamNameOf(links, winner.Guid));
        text->GetObject().SetActive(true);
        text->text = gameResultString.Get(GameResult{names});
        return;
    }
    const auto& roundState = MatchReads::State()->BombDefusal.roundState;
    const sim::Mind* local = MatchReads::LocalMind();
    if (roundState.RoundEnd.stateType == sim::GameRulesState_BombDefusalRoundStateType::RoundEnd) {
        if (local == nullptr) return;
        const std::int32_t team = MatchReads::TeamIndex(*local);
        // Checked before the index is used below, since a mind without a valid team has no side to
        // compare.
        if (team < 0 || static_cast<std::size_t>(team) >= rules->teams.size()) return;
        text->GetObject().SetActive(true);
        text->text = roundResultString.Get(
            RoundResult{static_cast<std::int32_t>(roundState.RoundEnd.reason),
                        static_cast<std::int32_t>(rules->teams[static_cast<std::size_t>(team)].side)});
        return;
    }
    // Reached during the round start and play, when there is no result to show.
    text->GetObject().SetActive(false);
}

} // namespace client
