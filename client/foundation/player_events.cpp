/*
 * Reports what the player does to the analytics SDK and, through the deepLinkEvent hook, to the
 * deep-link service. Events and user properties funnel through a few small senders that do nothing
 * when their target is absent. What the reports say about the player comes from AnalyticsPlayer,
 * reached through Backend or RemoteConfig, which give null until that side is ready. Update polls
 * for the cohort and the finished tutorial, while a task started in OnEnable refreshes the
 * slower-changing properties.
 */
#include "client/foundation/player_events.h"

#include "client/foundation/analytics_player.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/log.h"

#include <boost/json/serialize.hpp>

namespace client {
namespace {

/// The backend's answers, when it is initialised.
AnalyticsPlayer* Backend() {
    AnalyticsPlayer* player = AnalyticsPlayer::Get();
    return player != nullptr && player->Initialized() ? player : nullptr;
}

/// The remote configuration's answers, when it has been fetched.
AnalyticsPlayer* RemoteConfig() {
    AnalyticsPlayer* player = AnalyticsPlayer::Get();
    return player != nullptr && player->RemoteConfigInitialized() ? player : nullptr;
}

} // namespace

PlayerEvents::PlayerEvents(std::shared_ptr<sdk::AnalyticsSdk> sdk) : sdk_(std::move(sdk)) {}

bool PlayerEvents::Initialized() {
    return InstanceExists() && Backend() != nullptr;
}

std::string PlayerEvents::GetAnalyticsAPIKey() const {
    return BuildInfo::IsProdBuild() ? prodAnalyticsAPIKey : devAnalyticsAPIKey;
}

void PlayerEvents::OnCreate() {
    PersistentSingleton::OnCreate();
    // A duplicate instance must not initialise the SDK or send properties a second time.
    if (Instance() != this) return;
    if (sdk_ && !sdk_->Initialised())
        sdk_->Initialise(GetAnalyticsAPIKey(),
                         sdk::AnalyticsOptions{.sdkLogging = false, .automaticSessionEvents = true});
    // The build id is optional: if reading it throws, only the "commit" property is lost and
    // start-up goes on. At most its first eight characters are sent.
    try {
        SetAnalyticsPlayerProperty("commit", BuildId::GetBuildId().substr(0, 8));
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("No build id for the analytics: ") + error.what());
    }
}

void PlayerEvents::Start() {
    appSession.StartSession(false);
}

// Starts a new refresh loop at each enabling; the loop's stop condition ends it once the component
// is disabled or gone.
void PlayerEvents::OnEnable() {
    TaskExtensions::DontWaitForCompletion(RefreshPeriodically());
}

void PlayerEvents::Send(const std::string& eventName, const sdk::PropertyMap& properties) {
    if (sdk_) sdk_->TrackEvent(eventName, properties);
}

void PlayerEvents::SendDeepLink(const std::string& name, const std::map<std::string, std::string>& data) {
    if (deepLinkEvent) deepLinkEvent(name, data);
}

void PlayerEvents::TrackPlayerEvent(const std::string& eventName) {
    engine::Logger::Info(kit::Format("Track event: {0}", eventName));
    Send(eventName, {});
}

// Logs the event with one "key: value" line per property, then sends it. Unlike the overload
// without properties, it first makes sure that an app session is started.
void PlayerEvents::TrackPlayerEvent(const std::string& eventName, const PlayerEventProperties& eventBody) {
    std::string text = kit::Format("Track event: {0}\n", eventName) + "(Expand for event parameters)\n";
    for (const auto& [key, value] : eventBody.GetAnalyticsProperties())
        text += kit::Format("{0}: {1}\n", key, boost::json::serialize(sdk::ToJson(value)));
    engine::Logger::Info(text);
    if (!appSession.IsSessionStarted()) {
        engine::Logger::Warn("App Session doesn't exist, starting a new one now");
        appSession.StartSession(true);
    }
    Send(eventName, eventBody.GetAnalyticsProperties());
}

namespace {
// Gives texts without the quotes and escapes that JSON would add; other kinds appear in their JSON
// form.
std::string PlainText(const sdk::PropertyValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return boost::json::serialize(sdk::ToJson(value));
}
} // namespace

void PlayerEvents::SetAnalyticsPlayerProperty(const std::string& name, const sdk::PropertyValue& value) {
    engine::Logger::Info(kit::Format("Set Player Property {0} to {1}", name, PlainText(value)));
    if (sdk_) sdk_->SetUserProperties({{name, value}});
}

void PlayerEvents::SetOnce(const std::string& name, const sdk::PropertyValue& value) {
    if (sdk_) sdk_->SetUserPropertiesOnce({{name, value}});
}

void PlayerEvents::AddToProperty(const std::string& name, std::int64_t amount) {
    if (sdk_) sdk_->AddToUserProperties({{name, amount}});
}

void PlayerEvents::SetUsernameInAnalytics(const std::string& username) {
    PlayerEventProperties bag;
    bag.AddProperty("username", username);
    TrackPlayerEvent("username_set", bag);
    SetAnalyticsPlayerProperty("username", username);
    SendDeepLink("username_set", {{"username", username}});
}

void PlayerEvents::TrackRookieTutorialEvent(const std::string& stage) {
    PlayerEventProperties bag;
    bag.AddProperty("stage", stage);
    TrackPlayerEvent("rookie_onboarding", bag);
}

void PlayerEvents::TrackLootboxTutorialEvent(const std::string& stage) {
    PlayerEventProperties bag;
    bag.AddProperty("stage", stage);
    TrackPlayerEvent("lootbox_tutorial", bag);
}

void PlayerEvents::HasLeveledUp(int level) {
    // Widened because property values hold whole numbers as 64-bit integers.
    SetAnalyticsPlayerProperty("level", static_cast<std::int64_t>(level));
    SendDeepLink("ACHIEVE_LEVEL", {{"level", std::to_string(level)}});
}

// Closes the round before the game that contains it. Both sessions end for offline games too; only
// the deep-link event is limited to online ones.
void PlayerEvents::OnGameEnded(bool online, bool gameCompleted, bool winner) {
    if (online) SendDeepLink("Game Completed");
    roundSession.EndSession(gameCompleted);
    gameSession.EndSession(gameCompleted, winner);
}

void PlayerEvents::NewAccountCreated() {
    SendDeepLink("COMPLETE_REGISTRATION");
}

void PlayerEvents::HasActivatedApp() {
    appSession.StartSession(false);
    if (appActivated) appActivated();
}

// Ends the session before asking the SDK to upload, so that whatever ending it records comes ahead
// of the upload.
void PlayerEvents::HasPausedApp() {
    appSession.EndSession("");
    if (sdk_) sdk_->UploadOnPause();
    engine::Logger::Info("Events Uploaded");
}

void PlayerEvents::Update() {
    // Comes before the tutorial checks because their early returns would otherwise keep the cohort
    // from being set.
    SetCohort();
    AnalyticsPlayer* backend = Backend();
    if (hasSetTutorialComplete_ || backend == nullptr) return;
    // Completion goes to the deep-link service too; without it the report waits, as that service would.
    if (!deepLinkEvent) return;
    // Completion was already reported, perhaps in an earlier run, so the flag is set without
    // sending the events again.
    if (backend->TutorialCompletionTracked()) {
        hasSetTutorialComplete_ = true;
        return;
    }
    if (!backend->TutorialComplete()) return;
    // Set before the tracked mark is saved: that save is not waited for, and the next frame would
    // otherwise send the events once more.
    hasSetTutorialComplete_ = true;
    SendTutorialCompleteEvents();
    TaskExtensions::DontWaitForCompletion(backend->SetTutorialCompletionTracked());
}

// Runs every frame until it succeeds once. A missing or empty cohort leaves the flag unset, so a
// later frame tries again.
void PlayerEvents::SetCohort() {
    AnalyticsPlayer* config = RemoteConfig();
    if (hasSetCohort_ || config == nullptr) return;
    const std::optional<std::string> cohort = config->Cohort();
    if (!cohort || cohort->empty()) return;
    // The attribution is appended without a separator: cohort "B" with "_x" is stored as "B_x".
    const std::string value = *cohort + customAttribution;
    engine::Logger::Info("Setting cohort to " + value + " if one doesn't already exist");
    SetOnce("cohort", value);
    hasSetCohort_ = true;
}

// Reads the player without a null check, so call it only where Backend has just given one, as
// Update does.
void PlayerEvents::SendTutorialCompleteEvents() {
    SendDeepLink("COMPLETE_TUTORIAL", {{"username", AnalyticsPlayer::Get()->Username()}});
    SetAnalyticsPlayerProperty("all_onboarding_complete", true);
    TrackPlayerEvent("all_onboarding_complete");
}

// Waits for the backend, then runs UpdateAsync at five-minute intervals until the stop condition
// holds.
engine::Task<> PlayerEvents::RefreshPeriodically() {
    co_await TaskExtensions::WaitUntil([] { return Backend() != nullptr; });
    // The stop condition asks through a handle, so a destroyed component shows up as null instead
    // of being read through a stale pointer.
    engine::Handle<PlayerEvents> self(this);
    co_await TaskExtensions::RunEvery([this] { return UpdateAsync(); }, std::chrono::minutes(5),
                                      [self] { return !self.Get() || !self.Get()->IsActiveAndEnabled(); });
}

engine::Task<> PlayerEvents::UpdateAsync() {
    AnalyticsPlayer* player = Backend();
    if (player == nullptr) co_return;
    AnalyticsPlayer& backend = *player;
    if (auto created = co_await backend.UserCreateTime()) {
        // Read before SetUserAgeInHours replaces it below; the retention check needs both the
        // previous age and the new one to see which day was crossed.
        const double old = backend.UserAgeInHours();
        const auto now = GetWorld().UtcNow();
        // A fractional count of hours: an account created 90 minutes ago gives 1.5.
        const double hours = std::chrono::duration<double, std::ratio<3600>>(now - *created).count();
        CheckUserRetention(hours, old);
        backend.SetUserAgeInHours(hours);
        SetAnalyticsPlayerProperty("user_age_in_days", hours / 24.0);
    }
    SetAnalyticsPlayerProperty("experience", backend.Experience());
    SetAnalyticsPlayerProperty("medals", backend.Medals());
    SetAnalyticsPlayerProperty("username", backend.Username());
    SetAnalyticsPlayerProperty("friends", backend.FriendCount());
    // Without a saved region there is no name to report; the other properties still go out.
    if (auto region = backend.Region()) SetAnalyticsPlayerProperty("region", *region);
}

// Sends a retention event the first time the account's age is seen inside one of the listed days.
// With an age of 75 hours and an old age of 70, day 3 starts at 72, so "Day3 Retention" goes out;
// at 80 with an old age of 75 nothing does. A player away for the whole of a listed day gets no
// event for it: an age of 100 after 20 falls between days 3 and 7.
void PlayerEvents::CheckUserRetention(double userHours, double oldUserAgeInHours) {
    engine::Logger::Info(kit::Format("in CheckUserRetention user {0} and old {1}", userHours, oldUserAgeInHours));
    for (int day : {1, 3, 7, 14, 30, 60, 90, 180, 270, 360}) {
        const double from = 24.0 * day;
        // The 24-hour windows do not overlap, so one call sends at most one event. The upper bound
        // is excluded: 48 hours no longer counts as day 1.
        if (from <= userHours && userHours < from + 24.0 && oldUserAgeInHours < from)
            SendDeepLink("Day" + std::to_string(day) + " Retention");
    }
}

void PlayerEvents::SetOrganicAttribution() {
    AnalyticsPlayer* config = RemoteConfig();
    // Before the remote configuration is fetched the call does nothing and is not repeated from
    // here.
    if (config == nullptr) return;
    TaskExtensions::DontWaitForCompletion(InternalSetDeepLinkAnalytics(config->OrganicAttribution()));
}

void PlayerEvents::SetDeepLinkDataInAnalytics(const std::map<std::string, std::string>& metadata) {
    TaskExtensions::DontWaitForCompletion(InternalSetDeepLinkAnalytics(metadata));
}

// Takes the map by value so that the coroutine owns its copy; the caller's map may be gone by the
// time it resumes. The link's own properties go out first, and the referrer's name follows once
// the backend can look it up.
engine::Task<> PlayerEvents::InternalSetDeepLinkAnalytics(std::map<std::string, std::string> source) {
    // Pairs a key of the link data with the suffix of its property: "~channel" is stored as
    // "deeplink_Source". Keys the link lacks are skipped.
    static const std::pair<const char*, const char*> mapping[] = {
        {"~channel", "Source"}, {"~feature", "Feature"}, {"~campaign", "Campaign"}, {"ReferrerId", "Referrer"}};
    for (const auto& [key, name] : mapping) {
        auto found = source.find(key);
        if (found == source.end()) continue;
        engine::Logger::Info(std::string("Setting analytics: ") + name + " to: " + found->second);
        SetOnce(std::string("deeplink_") + name, found->second);
    }
    co_await TaskExtensions::WaitUntil([] { return Backend() != nullptr; });
    // The id comes from the backend, not from the link's "ReferrerId" entry; when it is empty
    // there is no referrer to name and the work ends here.
    const std::string referrerId = Backend()->ReferrerId();
    if (referrerId.empty()) co_return;
    auto name = co_await Backend()->UsernameFromId(referrerId);
    // An id without a matching player is only warned about, and neither the name property nor the
    // "new_referree" event is sent.
    if (!name) {
        engine::Logger::Warn("Referring player does not exist: " + referrerId);
        co_return;
    }
    SetOnce("deeplink_ReferrerName", *name);
    PlayerEventProperties bag;
    bag.AddProperty("referrer_name", *name);
    TrackPlayerEvent("new_referree", bag);
}

} // namespace client
