/*
 * Draws the score bar of the deathmatch, team deathmatch, last-team-standing and bomb modes. The
 * shared Update first brings `elapsed` up to date and then calls UpdateScores, so a mode reads the
 * time of the current frame. The team modes pass their teams and scores to one routine that puts
 * the viewer's side on the left, while deathmatch sets the local player against the leader in
 * kills. The centre clock counts up, except that the bomb mode replaces it with the round time or
 * the fuse when one is running.
 */
#include "client/modes/hud/score_hud.h"

#include "client/modes/rules/game_rules_data_asset.h"
#include "client/modes/rules/match_reads.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"
#include "sim/behaviours/bomb.h"
#include "sim/game/rules/bomb_access.h"
#include "sim/game/rules/bomb_defusal.h"
#include "sim/game/rules/deathmatch.h"
#include "sim/game/rules/last_team_standing.h"
#include "sim/game/rules/team_deathmatch.h"
#include "sim/state/frame.h"

#include <algorithm>
#include <cmath>

namespace client {
namespace {

constexpr glm::vec4 Grey{0.5f, 0.5f, 0.5f, 1};

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (auto* widget = text.Get()) widget->text = value;
}
void SetTint(const engine::Handle<engine::ImageView>& image, glm::vec4 colour) {
    if (auto* widget = image.Get()) widget->colour = colour;
}

/// Shared by the three team bars once the teams are known: own side left, the other right, the leader's colour
/// in the centre (own on a tie).
void ShowTwoTeams(const std::vector<sim::TeamDataLink>& teams, const sim::TeamScores& scores,
                  const engine::Handle<engine::ImageView>& leftWing, const engine::Handle<engine::Text>& leftScore,
                  const engine::Handle<engine::ImageView>& center, const engine::Handle<engine::ImageView>& rightWing,
                  const engine::Handle<engine::Text>& rightScore) {
    const sim::Mind* viewer = MatchReads::Viewer();
    // Without a viewer there is no own side to put on the left, so the bar is blanked instead of
    // keeping the scores of the last viewer.
    if (viewer == nullptr) {
        SetTint(center, Grey);
        SetTint(leftWing, Grey);
        SetTint(rightWing, Grey);
        SetText(leftScore, "");
        SetText(rightScore, "");
        return;
    }
    const std::int32_t own = MatchReads::TeamIndex(*viewer);
    // `1 - own` names the opponent only for indices 0 and 1. For a viewer with another index the
    // bar keeps what it last showed.
    if (own != 0 && own != 1) return;
    const std::int32_t other = 1 - own;
    const TeamLook ownLook = MatchReads::TeamAt(teams, own);
    const TeamLook otherLook = MatchReads::TeamAt(teams, other);
    const std::int32_t ownScore = MatchReads::ScoreOf(scores, own);
    const std::int32_t otherScore = MatchReads::ScoreOf(scores, other);
    SetTint(leftWing, ownLook.color);
    SetTint(rightWing, otherLook.color);
    SetTint(center, otherScore > ownScore ? otherLook.color : ownLook.color);
    SetText(leftScore, std::to_string(ownScore));
    SetText(rightScore, std::to_string(otherScore));
}

} // namespace

void ScoreHUD::Update() {
    if (const sim::Frame* frame = MatchReads::Frame()) {
        // The first frame this HUD sees is the zero of its clock, so a HUD created in the middle
        // of a match counts from its own start.
        if (!firstTick_) firstTick_ = frame->Number;
        // Frames since the first one, divided by the simulation rate; at a rate of 60, 150 frames
        // would give 2.5 seconds. The cast keeps the fraction, and max holds the result at zero if
        // the frame number drops below the first.
        elapsed = static_cast<float>(std::max(0, frame->Number - *firstTick_)) / kit::SimulationRate;
    }
    UpdateScores();
}

void ScoreHUD::SetClock(std::int64_t seconds) {
    SetText(centerScore, MatchReads::ClockText(seconds));
}

void TeamDeathmatchScoreHUD::UpdateScores() {
    const auto* rules = MatchReads::Rules<sim::TeamDeathmatch>();
    if (rules == nullptr) return;
    // Checked before drawing, because ShowTwoTeams finds the opponent as the other of two indices.
    // On any other count the HUD removes the object it sits on and returns without touching the
    // widgets.
    if (rules->teams.size() != 2) {
        engine::Logger::Warn("This HUD doesn't work for arbitrary numbers of teams");
        GetWorld().Destroy(GetObject());
        return;
    }
    ShowTwoTeams(rules->teams, MatchReads::State()->teamDeathmatch.TeamScores, leftWing, leftScore, center, rightWing,
                 rightScore);
    // The cast drops the fraction, so 59.9 seconds read as 59. ShowTwoTeams leaves the centre text
    // alone, so it keeps its last value while there is no viewer.
    if (MatchReads::Viewer() != nullptr) SetClock(static_cast<std::int64_t>(elapsed));
}

void LastTeamStandingScoreHUD::UpdateScores() {
    const auto* rules = MatchReads::Rules<sim::LastTeamStanding>();
    if (rules == nullptr) return;
    if (rules->teams.size() != 2) {
        engine::Logger::Warn("This HUD doesn't work for arbitrary numbers of teams");
        GetWorld().Destroy(GetObject());
        return;
    }
    // The scores come from this mode's own part of the rules state; the drawing is the same as in
    // team deathmatch.
    ShowTwoTeams(rules->teams, MatchReads::State()->LastTeamStanding.TeamScores, leftWing, leftScore, center, rightWing,
                 rightScore);
    if (MatchReads::Viewer() != nullptr) SetClock(static_cast<std::int64_t>(elapsed));
}

void BombDefusalScoreHUD::UpdateScores() {
    const auto* rules = MatchReads::Rules<sim::BombDefusal>();
    if (rules == nullptr) return;
    if (rules->teams.size() != 2) {
        engine::Logger::Warn("This HUD doesn't work for arbitrary numbers of teams");
        GetWorld().Destroy(GetObject());
        return;
    }
    ShowTwoTeams(MatchReads::TeamLinks(*rules), MatchReads::State()->BombDefusal.teamScores, leftWing, leftScore,
                 center, rightWing, rightScore);
    if (MatchReads::Viewer() == nullptr) return;
    // No result leaves the centre text as it was, so the last time shown stays up when a round is
    // no longer being played.
    if (auto timer = TimerString()) SetText(centerScore, *timer);
}

std::string BombDefusalScoreHUD::SecondsString(std::int64_t seconds) {
    return MatchReads::ClockText(seconds);
}

std::optional<std::string> BombDefusalScoreHUD::TimerString() const {
    const sim::GameRulesState* state = MatchReads::State();
    if (state == nullptr) return std::nullopt;
    const auto& round = state->BombDefusal.roundState;
    if (round.Playing.stateType != sim::GameRulesState_BombDefusalRoundStateType::Playing) return std::nullopt;
    // The round time takes precedence over the bomb for as long as it has a value. It is rounded
    // down, so 12.9 seconds read as 12.
    if (round.Playing.secondsRemaining.HasValue())
        return SecondsString(round.Playing.secondsRemaining.Value().AsLongFloor());
    sim::Frame* f = MatchReads::Frame();
    sim::ActiveObject* bombObject = f != nullptr ? f->GetActiveObject(round.Playing.bomb) : nullptr;
    sim::Behavior_Bomb* bomb = bombObject != nullptr ? sim::BombAccess::StateOf(&bombObject->_entity) : nullptr;
    // With no round time and no planted bomb, including when the bomb object can't be found, the
    // clock falls back to counting up from `elapsed`.
    if (bomb == nullptr || sim::BombAccess::Type(bomb) != sim::BombAccess::StateType::Planted)
        return SecondsString(static_cast<std::int64_t>(elapsed));
    // The bomb's state holds only the time since planting; the length of the fuse is in its asset,
    // looked up by the template id.
    const auto* data = dynamic_cast<const sim::Bomb*>(sim::Assets().ById(bomb->BehaviorComponent._template._id));
    if (data == nullptr) return std::nullopt;
    // A fuse of 40 seconds planted 12.5 seconds ago leaves 27.5, shown as 27.
    return SecondsString((data->fuseTimeInSeconds - bomb->Fields.state.planted.timeSincePlanted).AsLongFloor());
}

const sim::Mind* DeathmatchScoreHUD::Leader() {
    const sim::Mind* leader = nullptr;
    // Starts below zero so that a player without kills can lead. Before the first kill the leader
    // is the first mind in the list, and an empty list gives null.
    std::int32_t best = -1;
    for (const sim::Mind* mind : MatchReads::Minds()) {
        // Strictly greater, so a tie goes to the earlier mind: kills of 4, 7 and 7 pick the
        // second.
        if (mind->Fields.GameRulesState.Deathmatch.kills > best) {
            best = mind->Fields.GameRulesState.Deathmatch.kills;
            leader = mind;
        }
    }
    return leader;
}

void DeathmatchScoreHUD::UpdateScores() {
    if (MatchReads::Rules<sim::Deathmatch>() == nullptr) return;
    const sim::Mind* local = MatchReads::LocalMind();
    GameRulesDataAsset* mode = MatchReads::RulesAsset();
    if (local == nullptr) return;
    auto colorOf = [mode](const sim::Mind* mind) {
        // Without a rules asset there are no player colours to look up, and the images are tinted
        // white.
        return mode != nullptr ? mode->PlayerColor(MatchReads::RefOf(mind)) : glm::vec4(1);
    };
    SetText(leftScore, std::to_string(local->Fields.GameRulesState.Deathmatch.kills));
    SetTint(leftWing, colorOf(local));
    // The leader can be the local player, in which case both wings show the same colour and score.
    if (const sim::Mind* leader = Leader()) {
        SetTint(rightWing, colorOf(leader));
        SetTint(center, colorOf(leader));
        SetText(rightScore, std::to_string(leader->Fields.GameRulesState.Deathmatch.kills));
    }
    SetClock(static_cast<std::int64_t>(elapsed));
}

} // namespace client
