/*
 * Builds the object tree that carries the run's engagement services and wires them to the event
 * hub and the backend. The crash handler goes in first, then one child object per service under a
 * root that is kept across scenes. The push and social platform is optional: if it fails, its two
 * components get null and the rest is installed as usual. The hub and backend must exist
 * beforehand, since their callbacks are set only when an instance is found.
 */
#include "client/services/engagement_services.h"

#include "client/assets/asset_db.h"
#include "client/backend/backend_singleton.h"
#include "client/foundation/main_thread_task_queue.h"
#include "client/foundation/player_events.h"
#include "client/services/analytics/analytics_event_listener.h"
#include "client/services/analytics/log_to_player_events.h"
#include "client/services/analytics/pause_manager.h"
#include "client/services/analytics/submit_crash_reports.h"
#include "client/services/console/dev_console_enabler.h"
#include "client/services/diagnostics/fps_counter.h"
#include "client/services/diagnostics/match_diagnostics.h"
#include "client/services/push/push_notifications.h"
#include "client/services/social/social_sdk_singleton.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/scheduler.h"
#include "platform/engine/world.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/crash_reports.h"
#include "platform/sdk/random_source.h"
#include "platform/sdk/social_sdk.h"

#include <exception>
#include <memory>
#include <stdexcept>

namespace client {

namespace {

/// The run's push-message receiver and social SDK and what they need, kept for the whole run.
struct PushPlatform {
    // Members are built in this order and destroyed in reverse, so the random source and clock,
    // declared first, exist for as long as the messages and social SDK constructed with them.
    sdk::SystemRandomSource random;
    sdk::SystemClock clock;
    sdk::PushMessages messages;
    sdk::SocialSdk social;
    explicit PushPlatform(const std::filesystem::path& profile)
        : messages(profile, random, MainThreadTaskQueue::Executor()),
          social(profile, clock, MainThreadTaskQueue::Executor()) {}
};

void InstallBacktraceHandler(const std::filesystem::path& profileFolder) {
    try {
        sdk::InstallCrashHandler(profileFolder);
    } catch (const std::logic_error&) {
        engine::Logger::Info("The crash handler is installed already, by an earlier world of this process");
    } catch (...) {
        engine::Logger::Exception("The crash handler could not be installed", std::current_exception());
    }
}

} // namespace

void InstallEngagementServices(engine::World& world, const std::filesystem::path& profileFolder,
                               std::span<const std::string> launchArguments) {
    InstallBacktraceHandler(profileFolder);
    engine::Object& root = world.CreateObject("Engagement services");
    world.KeepAcrossScenes(root);
    world.CreateObject("Log forwarding", &root).AddComponent<LogToPlayerEvents>();
    world.CreateObject("Ability use", &root).AddComponent<AnalyticsEventListener>();
    world.CreateObject("Crash reports", &root).AddComponent<SubmitCrashReports>().profileFolder = profileFolder;
    world.CreateObject("Pause", &root).AddComponent<PauseManager>();
    world.CreateObject("Day-X reminders", &root).AddComponent<DayXNotificationScheduler>();
    world.CreateObject("Developer console", &root).AddComponent<DevConsoleEnabler>();
    world.CreateObject("Match diagnostics", &root).AddComponent<MatchDiagnostics>().contentFolder =
        AssetDB::ContentFolder();

    // Static because the components below receive raw pointers into it, which must stay valid
    // after this function returns.
    static std::unique_ptr<PushPlatform> push;
    try {
        push = std::make_unique<PushPlatform>(profileFolder);
        push->messages.ReadLaunchArguments(launchArguments);
    } catch (...) {
        engine::Logger::Exception("Push messages are off for this run", std::current_exception());
        // Reading the arguments can throw after push was assigned, so it is cleared here to make
        // the null checks below see the platform as absent.
        push.reset();
    }
    world.CreateObject("Social SDK", &root).AddComponent<SocialSdkSingleton>(push ? &push->social : nullptr);
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        hub->appActivated = [] {
            // Looked up when the callback runs rather than captured, so the hub holds no pointer
            // to a component that may be gone by then.
            if (SocialSdkSingleton* social = SocialSdkSingleton::Instance()) social->TrackAppActivated();
        };
        // Uses the finite variant because the plain average is infinite until the first sample.
        hub->averageFps = [] { return FPSCounter::FiniteAverageFps(); };
    }
    auto& notifications = world.CreateObject("Push notifications", &root).AddComponent<PushNotifications>();
    notifications.messages = push ? &push->messages : nullptr;
    if (BackendSingleton* backend = BackendSingleton::Instance()) {
        backend->surroundings.openingPartyInvite = []() -> std::optional<std::string> {
            const PushNotifications* self = PushNotifications::Instance();
            // No component and no opened invitation give the backend the same answer: nothing.
            if (!self) return std::nullopt;
            auto invite = self->OpenedPartyInvite();
            if (!invite) return std::nullopt;
            return invite->party_id;
        };
    }
}

} // namespace client
