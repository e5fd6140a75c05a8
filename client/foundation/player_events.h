#pragma once

#include "client/foundation/player_event_properties.h"
#include "client/foundation/session_events.h"
#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/sdk/analytics_sdk.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace client {

/// The analytics hub: the one place through which the client reports what players do. It sends named events
/// with property bags and sets the player's user properties through the analytics SDK, owns the timed
/// session records, sets the cohort once per run, reports onboarding completion once per account, and
/// refreshes the player's user properties every five minutes while the backend is ready. Main thread only.
class PlayerEvents : public PersistentSingleton<PlayerEvents> {
public:
    /// A deep-link service event: its name and custom data.
    using DeepLinkEvent = std::function<void(const std::string& name, const std::map<std::string, std::string>&)>;

    /// `sdk` may be null: then events are only logged.
    explicit PlayerEvents(std::shared_ptr<sdk::AnalyticsSdk> sdk = {});

    std::string devAnalyticsAPIKey;
    std::string prodAnalyticsAPIKey;
    /// Appended to the remote cohort.
    std::string customAttribution;

    /// The clock of every session span.
    std::function<std::chrono::steady_clock::time_point()> steadyNow = [] { return std::chrono::steady_clock::now(); };
    /// Milestones for the deep-link service; none drops them.
    DeepLinkEvent deepLinkEvent;
    /// Tells the social SDK that the app came to the front; may be none.
    std::function<void()> appActivated;
    /// Whether the daily experience-bonus window is open now.
    std::function<bool()> isPlaytestTime = [] { return false; };
    /// The average frame rate of the match that ends.
    std::function<float()> averageFps = [] { return 0.0f; };
    /// The name of the hero that the local player's room entry names, or none.
    std::function<std::optional<std::string>()> localHeroName = [] { return std::nullopt; };

    /// The hub exists, owns its app session and the backend is ready.
    static bool Initialized();

    void TrackPlayerEvent(const std::string& eventName);
    void TrackPlayerEvent(const std::string& eventName, const PlayerEventProperties& eventBody);
    void SetAnalyticsPlayerProperty(const std::string& name, const sdk::PropertyValue& value);
    void SetUsernameInAnalytics(const std::string& username);
    void TrackRookieTutorialEvent(const std::string& stage);
    void TrackLootboxTutorialEvent(const std::string& stage);
    void HasLeveledUp(int level);
    void OnGameEnded(bool online, bool gameCompleted, bool winner);
    void NewAccountCreated();
    void HasActivatedApp();
    void HasPausedApp();
    /// Attribution of installs without a referral, from the remote configuration.
    void SetOrganicAttribution();
    /// Attribution from the custom metadata of a deep link.
    void SetDeepLinkDataInAnalytics(const std::map<std::string, std::string>& metadata);
    std::string GetAnalyticsAPIKey() const;

    /// Sets each property that has no value yet.
    void SetOnce(const std::string& name, const sdk::PropertyValue& value);
    /// Adds `amount` to a numeric user property.
    void AddToProperty(const std::string& name, std::int64_t amount);

    /// Reports day-N retention when the account age first falls in that day's window.
    void CheckUserRetention(double userHours, double oldUserAgeInHours);
    /// One pass of the periodic refresh.
    engine::Task<> UpdateAsync();

    AppSession appSession{"app_session", *this};
    LoadingSession loadingSession{"loading", *this};
    GameSession gameSession{"game", *this};
    RoundSession roundSession{"round", *this};
    MatchmakingSession matchmakingSession{"matchmaking", *this};
    LobbySession lobbySession{"lobby", *this};
    TutorialSession tutorialSession{"tutorial", *this};
    EndGameSession endGameSession{"end_game", *this};
    VictoryRoadSession victoryRoadSession{"victory_road", *this};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Send(const std::string& eventName, const sdk::PropertyMap& properties);
    void SendDeepLink(const std::string& name, const std::map<std::string, std::string>& data = {});
    void SetCohort();
    void SendTutorialCompleteEvents();
    engine::Task<> RefreshPeriodically();
    engine::Task<> InternalSetDeepLinkAnalytics(std::map<std::string, std::string> source);

    std::shared_ptr<sdk::AnalyticsSdk> sdk_;
    bool hasSetCohort_ = false;
    bool hasSetTutorialComplete_ = false;
};

} // namespace client
