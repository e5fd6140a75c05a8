/*
 * Takes push tokens and messages from the SDK's callbacks and hands them on to the player's data
 * and to analytics. Start launches a subscription that waits for the SDK check; after that the
 * callbacks store state or launch a report, and Update turns a stored token into a backend save.
 * The token waits in unsavedToken, so it may arrive before the backend exists. A second component,
 * which shares none of that state, asks the backend to schedule reminders for a new account.
 */
#include "client/services/push/push_notifications.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/remote_config_store.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/tasks/task_owner.h"

namespace client {

void PushNotifications::Start() {
    TaskExtensions::DontWaitForCompletion(SubscribeWhenUsable());
}

engine::Task<> PushNotifications::SubscribeWhenUsable() {
    RemoteConfigDependencyCheck* check = RemoteConfigDependencyCheck::Instance();
    if (!check) {
        engine::Logger::Warn("Push messages are off for this run: there is no SDK check");
        co_return;
    }
    if (!co_await check->Wait()) {
        engine::Logger::Warn("Push messages are off for this run: the SDK is not usable");
        co_return;
    }
    // Read after the wait, so a receiver assigned while the check was still running is used.
    if (!messages) co_return;
    messages->Subscribe([this](const std::string& token) { OnTokenReceived(token); },
                        [this](const sdk::PushMessage& message) { OnMessageReceived(message); });
}

void PushNotifications::OnTokenReceived(const std::string& token) {
    engine::Logger::Info("Received a push notification token");
    unsavedToken = token;
}

void PushNotifications::OnMessageReceived(const sdk::PushMessage& message) {
    engine::Logger::Info("Received a push message from " + message.from);
    if (!message.openedFromNotification) return;
    opened = message;
    std::optional<std::string> id;
    if (auto found = message.data.find("id"); found != message.data.end()) {
        engine::Logger::Info("Opened push notification with id field value " + found->second);
        openedId = found->second;
        id = found->second;
    } else {
        engine::Logger::Info("Opened push notification with no id");
    }
    // The message may arrive outside this component's callbacks: its report belongs to this component all the same.
    engine::TaskOwnerScope scope(&Tasks());
    TaskExtensions::DontWaitForCompletion(SendPushNotificationAnalytics(message, id));
}

// Takes both arguments by value because the coroutine can stay suspended until the hub exists,
// long after the callback's message reference has ended. A missing or empty id leaves out "Type"
// and a message without a notification leaves out "Title" and "Body", but the event is sent either
// way.
engine::Task<> PushNotifications::SendPushNotificationAnalytics(sdk::PushMessage message,
                                                                std::optional<std::string> id) {
    co_await engine::WaitUntil([] { return HubExists(); });
    PlayerEventProperties properties;
    if (id && !id->empty()) properties.AddProperty("Type", *id);
    if (message.notification) {
        properties.AddProperty("Title", message.notification->title);
        properties.AddProperty("Body", message.notification->body);
    }
    send("opened_push_notification", properties);
}

std::optional<PushNotifications::PartyInvite> PushNotifications::OpenedPartyInvite() const {
    if (openedId != Ids::partyInvite || !opened) return std::nullopt;
    PartyInvite invite;
    // An invitation without "party_id" is still returned, with party_id unset; nullopt means that
    // no invitation opened the game.
    if (auto found = opened->data.find("party_id"); found != opened->data.end()) invite.party_id = found->second;
    return invite;
}

void PushNotifications::Update() {
    // A new step starts only after the last one has ended, so two save loops never run side by
    // side.
    if (updateTask.Valid() && !updateTask.Done()) return;
    updateTask = UpdateAsync();
}

engine::Task<> PushNotifications::UpdateAsync() {
    if (!unsavedToken || !BackendSingleton::InstanceInitialized()) co_return;
    BackendSingleton& backend = *BackendSingleton::Instance();
    if (backend.GetPlayerData().pushNotificationToken == *unsavedToken) co_return;
    backend.GetPlayerData().pushNotificationToken = *unsavedToken;
    // Cleared before the save is awaited: a token that arrives during the save then stays pending
    // for the next step, where a reset after the save would drop it.
    unsavedToken.reset();
    while (!co_await backend.Save()) co_await engine::NextFrame();
}

void DayXNotificationScheduler::Update() {
    if (hasScheduled || !RemoteConfigStore::InstanceInitialized() || !BackendSingleton::InstanceInitialized()) return;
    BackendSingleton& backend = *BackendSingleton::Instance();
    const bool isNew = backend.CreatedNewAccount();
    for (const auto& entry : RemoteConfigStore::Instance()->GetData()->offlinePushNotifications) {
        if (!entry.enabled || !isNew) continue;
        TaskExtensions::DontWaitForCompletion(backend.SchedulePushNotification(
            GetWorld().UtcNow() + entry.timeSpanAheadToDeliver, entry.title, entry.body, std::nullopt));
    }
    // Set even when the account is not new or no entry is enabled, so the list is walked once per
    // run.
    hasScheduled = true;
}

} // namespace client
