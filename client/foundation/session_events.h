#pragma once

#include "client/foundation/player_event_properties.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace client {

class PlayerEvents;

/// A timed span of the player's activity reported as analytics events: a start event with the span's
/// context and an end event with the same context, its outcome and "Duration" in minutes. Spans are measured
/// on the hub's steady clock, so a change of the wall clock does not bend them. Main thread only.
class SessionEvent {
public:
    SessionEvent(std::string sessionName, PlayerEvents& hub) : sessionName_(std::move(sessionName)), hub_(hub) {}
    virtual ~SessionEvent() = default;
    SessionEvent(const SessionEvent&) = delete;
    SessionEvent& operator=(const SessionEvent&) = delete;

    /// Forgets the start and the properties.
    virtual void ResetSession();
    /// Starts the span unless one runs and `forceStart` is false; a start clears the properties.
    virtual void StartSession(bool forceStart);
    /// Adds "Duration" and sends sessionName + `suffix`; without a running span only warns.
    virtual void EndSession(const std::string& suffix);

    bool IsSessionStarted() const { return sessionStart_.has_value(); }
    /// Whole seconds since the start; 0 while idle.
    int GetCurrentSessionDuration() const;
    /// The property under `key`; a missing one logs an error and gives none.
    std::optional<sdk::PropertyValue> GetProp(std::string_view key) const;
    const std::string& SessionName() const { return sessionName_; }
    PlayerEventProperties& Properties() { return properties_; }

protected:
    double MinutesSince(std::chrono::steady_clock::time_point start) const;
    std::chrono::steady_clock::time_point Now() const;
    void Send(const std::string& suffix, const PlayerEventProperties& properties);

    std::string sessionName_;
    PlayerEvents& hub_;
    std::optional<std::chrono::steady_clock::time_point> sessionStart_;
    PlayerEventProperties properties_;
};

class AppSession : public SessionEvent {
public:
    using SessionEvent::SessionEvent;
    void StartSession(bool forceStart) override;
    void EndSession(const std::string& suffix) override;
};

class LoadingSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    /// Also sends "loading_started".
    void StartSession(bool forceStart) override;
    /// Adds one "<stage> ElapsedMinutes" per stage, then ends with "_finished".
    void EndSession(const std::vector<std::pair<std::string, std::chrono::duration<double>>>& stageDurations);
};

class GameSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    using SessionEvent::StartSession;
    void StartSession(const std::string& character, int numHumans, int numBots, const std::string& map,
                      const std::string& mode, bool offline);
    /// Moves `droppedPlayers` from humans to bots and reports it; the span goes on.
    void PlayersDropped(int droppedPlayers, bool hasLocalMind);
    void EndSession(bool completed, bool winner);
    void SetMatchesPlayed(int matchesPlayed) { properties_.AddProperty("matchesPlayed", matchesPlayed); }
    void IncRounds() { ++rounds_; }
    int Rounds() const { return rounds_; }

private:
    int rounds_ = 0;
    bool offlineGame_ = false;
};

class RoundSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    void StartSession(bool forceStart) override;
    void EndSession(bool completed);
};

class MatchmakingSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    void StartSession(bool forceStart) override;
    void SetEstimatedMatchmakingTime(int time) { properties_.AddProperty("EstimatedMatchmakingTime", time); }
    void EndSession(bool completed);
};

class LobbySession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    void StartSession(bool forceStart) override;
    void EndSession(bool completed);
};

class TutorialSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    using SessionEvent::StartSession;
    void StartSession(const std::string& onboardingStageName, bool forceStart);
    /// Sends "tutorial_substage" for the part done since the last one; the span's own bag is untouched.
    void CompletedSubStage(const std::string& substageName);
    void EndSession() { SessionEvent::EndSession("_end"); }

private:
    std::optional<std::chrono::steady_clock::time_point> substageStart_;
};

class EndGameSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    void EndSession() { SessionEvent::EndSession("_end"); }
};

class VictoryRoadSession : public SessionEvent {
public:
    using SessionEvent::EndSession;
    using SessionEvent::SessionEvent;
    using SessionEvent::StartSession;
    void StartSession(bool hasUncollectedReward, bool forceStart);
    void EndSession() { SessionEvent::EndSession("_end"); }
};

} // namespace client
