#pragma once

#include "client/foundation/singleton.h"
#include "client/services/analytics/event_sink.h"
#include "platform/engine/tasks/task.h"
#include "platform/sdk/push_messages.h"

#include <optional>
#include <string>

namespace client {

/// Connects the game to push messages: stores the profile's push token in the player's data once the backend is
/// ready, remembers the message that opened the game, reports that opening to analytics, and gives the backend
/// the party invitation it carried. Lives for the whole run. Main thread only.
class PushNotifications : public PersistentSingleton<PushNotifications> {
public:
    struct PartyInvite {
        std::optional<std::string> party_id;
    };
    struct Ids {
        static constexpr const char* partyInvite = "0";
    };

    /// The receiver to subscribe to once the shared SDK check passes; none subscribes to nothing.
    sdk::PushMessages* messages = nullptr;
    EventSink send = HubEventSink();

    std::optional<std::string> unsavedToken;
    std::optional<sdk::PushMessage> opened;
    std::optional<std::string> openedId;
    engine::Task<> updateTask; ///< The running save step.

    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const sdk::PushMessage& message);
    /// The party invitation that opened the game, if any.
    std::optional<PartyInvite> OpenedPartyInvite() const;
    /// Sends "opened_push_notification" for `message` once the analytics hub exists.
    engine::Task<> SendPushNotificationAnalytics(sdk::PushMessage message, std::optional<std::string> id);
    /// One save step: writes a pending token into the player's data and saves until a save succeeds.
    engine::Task<> UpdateAsync();

protected:
    void Start() override;
    void Update() override;

private:
    /// Subscribes to the receiver once the remote-configuration and push SDK's check reports it usable.
    engine::Task<> SubscribeWhenUsable();
};

/// Asks the backend, once per run and only for an account made in this run, to push each enabled reminder of
/// the remote configuration's offline list at its delay after now.
class DayXNotificationScheduler : public engine::Component {
public:
    /// Whether this run has passed its scheduling step.
    inline static bool hasScheduled = false;

protected:
    void Update() override;
};

} // namespace client
