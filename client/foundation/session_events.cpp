/*
 * Turns timed spans of play into analytics events that go out through the owning hub. The base
 * keeps a start time and a property bag, and ending a span adds the duration, sends the bag and
 * goes idle. Derived spans that add properties do so after the base start and before the base end,
 * because both of those calls can empty the bag. Spans also meet through the hub: a round copies
 * its context from the game span and adds itself to that span's round count.
 */
#include "client/foundation/session_events.h"

#include "client/foundation/analytics_player.h"
#include "client/foundation/player_events.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

namespace client {

void SessionEvent::ResetSession() {
    sessionStart_.reset();
    properties_.Clear();
}

void SessionEvent::StartSession(bool forceStart) {
    // Without force, a running span keeps its first start time and its bag, so a repeated start
    // does not shorten the reported duration.
    if (!forceStart && IsSessionStarted()) return;
    properties_.Clear();
    sessionStart_ = Now();
}

void SessionEvent::EndSession(const std::string& suffix) {
    // Properties that a derived end added just before this call stay in the bag here; the next
    // start that takes effect clears them.
    if (!sessionStart_) {
        engine::Logger::Warn(
            kit::Format("Start {0} had no defined \"sessionStart\" timestamp when end {0} was called", sessionName_));
        return;
    }
    // Fractional minutes: a span of 90 seconds reports 1.5.
    properties_.AddProperty("Duration", MinutesSince(*sessionStart_));
    Send(suffix, properties_);
    // Must follow the send, which reads the bag. It also makes a second end warn instead of
    // sending twice.
    ResetSession();
}

int SessionEvent::GetCurrentSessionDuration() const {
    if (!sessionStart_) return 0;
    // The cast drops the fraction, so 59.9 seconds gives 59.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Now() - *sessionStart_).count());
}

std::optional<sdk::PropertyValue> SessionEvent::GetProp(std::string_view key) const {
    auto value = properties_.TryGetValue(key);
    if (!value) engine::Logger::Error("The key used has no entry in dictionary, returning null");
    return value;
}

double SessionEvent::MinutesSince(std::chrono::steady_clock::time_point start) const {
    return std::chrono::duration<double, std::ratio<60>>(Now() - start).count();
}

std::chrono::steady_clock::time_point SessionEvent::Now() const {
    return hub_.steadyNow();
}

void SessionEvent::Send(const std::string& suffix, const PlayerEventProperties& properties) {
    hub_.TrackPlayerEvent(sessionName_ + suffix, properties);
}

void AppSession::StartSession(bool forceStart) {
    engine::Logger::Info("Starting App Session");
    SessionEvent::StartSession(forceStart);
}

void AppSession::EndSession(const std::string& suffix) {
    // The duration is read before the base call, which resets the span and would leave 0 to log.
    engine::Logger::Info(kit::Format("Ending App Session: {0} seconds", hub_.appSession.GetCurrentSessionDuration()));
    SessionEvent::EndSession(suffix);
}

void LoadingSession::StartSession(bool forceStart) {
    SessionEvent::StartSession(forceStart);
    // Sent without the bag, and also when an unforced start left a running span as it was.
    hub_.TrackPlayerEvent(sessionName_ + "_started");
}

void LoadingSession::EndSession(
    const std::vector<std::pair<std::string, std::chrono::duration<double>>>& stageDurations) {
    // A stage that took 30 seconds is stored as 0.5. The stages go in first because the base end
    // sends the bag and then clears it.
    for (const auto& [stage, time] : stageDurations)
        properties_.AddProperty(stage + " ElapsedMinutes", std::chrono::duration<double, std::ratio<60>>(time).count());
    SessionEvent::EndSession("_finished");
}

void GameSession::StartSession(const std::string& character, int numHumans, int numBots, const std::string& map,
                               const std::string& mode, bool offline) {
    // Kept as a member because the end of the match needs it to decide whether the game counts as
    // completed.
    offlineGame_ = offline;
    if (!offline) hub_.AddToProperty("games joined", 1);
    // Always forced: a match still being timed is dropped without an end event, and the bag starts
    // empty for the values below.
    SessionEvent::StartSession(true);
    properties_.AddProperty("NumberHumans", numHumans);
    properties_.AddProperty("NumberBots", numBots);
    properties_.AddProperty("Map", map);
    properties_.AddProperty("Mode", mode);
    properties_.AddProperty("Offline", offline);
    properties_.AddProperty("Character", character);
    properties_.AddProperty("IsPlaytestTime", hub_.isPlaytestTime());
    Send("_start", properties_);
}

namespace {
// Reads a whole number from the bag; a missing value or one of another type counts as 0.
int IntProperty(const PlayerEventProperties& bag, std::string_view key) {
    auto value = bag.TryGetValue(key);
    if (value && std::holds_alternative<std::int64_t>(*value)) return static_cast<int>(std::get<std::int64_t>(*value));
    return 0;
}
} // namespace

// With 6 humans and 2 bots, dropping 2 leaves 4 humans and 6 bots. The new counts stay in the bag,
// so the end event and rounds started later carry them too.
void GameSession::PlayersDropped(int droppedPlayers, bool hasLocalMind) {
    properties_.AddProperty("NumberHumansDropped", droppedPlayers);
    properties_.AddProperty("NumberHumans", IntProperty(properties_, "NumberHumans") - droppedPlayers);
    properties_.AddProperty("NumberBots", IntProperty(properties_, "NumberBots") + droppedPlayers);
    Send(hasLocalMind ? "_dropped_players" : "_got_dropped", properties_);
}

void GameSession::EndSession(bool completed, bool winner) {
    // Runs before the base checks for a running span, so the counter rises even if no end event
    // follows. Offline games count neither as joined nor as completed.
    if (completed && !offlineGame_) hub_.AddToProperty("games completed", 1);
    const float fps = hub_.averageFps();
    properties_.AddProperty("Completed", completed);
    properties_.AddProperty("Won", winner);
    properties_.AddProperty("Rounds Finished", rounds_);
    properties_.AddProperty("Average FPS", fps);
    hub_.SetAnalyticsPlayerProperty("Average FPS", static_cast<double>(fps));
    SessionEvent::EndSession("_end");
}

void RoundSession::StartSession(bool forceStart) {
    SessionEvent::StartSession(forceStart);
    // An unforced start only does the timing: it copies no context and sends no event.
    if (!forceStart) return;
    // The game record may not hold every value (a round of a match that was never started); those are left out.
    for (const char* key : {"NumberHumans", "NumberBots", "Map", "Mode", "Offline"})
        if (auto value = hub_.gameSession.GetProp(key)) properties_.Set(key, *value);
    // Asked afresh for each round instead of being copied from the game span; without a hero the
    // property is left out.
    if (auto hero = hub_.localHeroName()) properties_.AddProperty("Character", *hero);
    Send("_start", properties_);
}

void RoundSession::EndSession(bool completed) {
    // Counted even when no round span is running. The game's end event reports this count, so a
    // round has to end before its match to be included.
    hub_.gameSession.IncRounds();
    properties_.AddProperty("Completed", completed);
    SessionEvent::EndSession("");
}

void MatchmakingSession::StartSession(bool forceStart) {
    SessionEvent::StartSession(forceStart);
    const AnalyticsPlayer* player = AnalyticsPlayer::Get();
    // Without a player, or without a known party size, the player counts as a party of one.
    const int partySize = player != nullptr ? player->PartySize().value_or(1) : 1;
    properties_.AddProperty("PartySize", partySize);
    Send("_start", properties_);
}

void MatchmakingSession::EndSession(bool completed) {
    properties_.AddProperty("Completed", completed);
    SessionEvent::EndSession("_end");
}

void LobbySession::StartSession(bool forceStart) {
    SessionEvent::StartSession(forceStart);
    hub_.TrackPlayerEvent(sessionName_ + "_start");
}

void LobbySession::EndSession(bool completed) {
    // Has to precede the base end, which sends the bag and clears it.
    properties_.AddProperty("Completed", completed);
    SessionEvent::EndSession("_end");
}

void TutorialSession::StartSession(const std::string& onboardingStageName, bool forceStart) {
    SessionEvent::StartSession(forceStart);
    properties_.AddProperty("Stage", onboardingStageName);
    Send("_start", properties_);
    // Sub-stages have their own clock, so the first one is measured from here.
    substageStart_ = Now();
}

void TutorialSession::CompletedSubStage(const std::string& substageName) {
    if (!substageStart_) throw std::logic_error("A tutorial sub-stage ended before the tutorial started");
    PlayerEventProperties bag;
    bag.AddProperty("Objective", substageName);
    // In seconds, unlike the minutes of the span itself. With sub-stages completed 40 and 100
    // seconds after the start, the events report 40 and 60.
    bag.AddProperty("Duration(sec)", std::chrono::duration<double>(Now() - *substageStart_).count());
    if (auto stage = properties_.TryGetValue("Stage")) bag.Set("Stage", *stage);
    hub_.TrackPlayerEvent("tutorial_substage", bag);
    substageStart_ = Now();
}

void VictoryRoadSession::StartSession(bool hasUncollectedReward, bool forceStart) {
    // If an unforced start finds the span running, the time goes on, but the flag below is still
    // updated and the start event sent again.
    SessionEvent::StartSession(forceStart);
    properties_.AddProperty("hasUncollectedReward", hasUncollectedReward);
    Send("_start", properties_);
}

} // namespace client
