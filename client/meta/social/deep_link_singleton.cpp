/*
 * Takes the link the game was opened with and spreads it to the backend, analytics and a stored
 * list of referrers. Start loads that list, reads the session result and passes it to one
 * callback, which starts four independent coroutines; each waits for the services it needs, so
 * startup is never blocked. The SDK pointer and the waiting share-link answer are shared by the
 * whole program, while identity, link content and referrers belong to the instance. Outgoing
 * events are held back until identity and backend are ready.
 */
#include "client/meta/social/deep_link_singleton.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/json_text.h"
#include "client/foundation/build_identity.h"
#include "client/foundation/dev_console_log.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/tasks/awaitables.h"
#include "platform/engine/world.h"

#include <boost/json.hpp>

#include <algorithm>

namespace client {

namespace {

// Not owned here. Null means there is no platform side, and each use checks for it.
sdk::DeepLinkSdk* platformSdk = nullptr;
// Doubles as the busy mark: while it holds a function, a share-link request is out and further
// ones are refused.
std::function<void(const std::string&)> shareLinkResponse;

void DevLog(const std::string& line) {
    DevConsoleLog::Log(line);
}

// Code that has seen this return true dereferences `BackendSingleton::Instance()` without a null
// check, so it must stay true only while an instance exists.
bool BackendReady() {
    return BackendSingleton::InstanceInitialized();
}

} // namespace

// Changing the SDK drops a waiting answer, which belonged to a request made through the previous
// one. The responder looks the instance up when the link arrives, so it holds no pointer to an
// instance that may be gone.
void DeepLinkSingleton::SetPlatform(sdk::DeepLinkSdk* sdk) {
    platformSdk = sdk;
    shareLinkResponse = nullptr;
    if (sdk)
        sdk->SetShareLinkResponder([](const std::string& url) {
            if (DeepLinkSingleton* instance = Instance()) instance->ShareLinkResponse(url);
        });
}

void DeepLinkSingleton::Start() {
    if (Instance() != this) return;
    // The stored list has to be loaded before the link is handled: registering a referrer writes
    // the whole list in memory back, and with an unloaded list that would overwrite the ids kept
    // from earlier runs.
    ReloadReferrers();
    DevLog("DeepLinkSingleton: deep-link wrapper initialised");
    CheckAndroidDeepLinkData();
}

void DeepLinkSingleton::OnDestroy() {
    // Only the registered instance drops the waiting answer, so destroying a duplicate leaves a
    // running request intact.
    if (Instance() == this) shareLinkResponse = nullptr;
    Singleton<DeepLinkSingleton>::OnDestroy();
}

// Rebuilds the list from the preference. A missing key, unreadable JSON or anything but an array
// leaves it empty. Repeats keep their first place: ["a","b","a"] loads as a, b.
void DeepLinkSingleton::ReloadReferrers() {
    referrersList_.clear();
    const engine::Preferences& prefs = GetWorld().Prefs();
    if (!prefs.HasKey(referrerKeyName)) return;
    boost::system::error_code error;
    const boost::json::value stored = boost::json::parse(prefs.GetString(referrerKeyName), error);
    if (error || !stored.is_array()) return;
    for (const auto& id : stored.as_array()) {
        // One entry that isn't a string discards the whole list, so ["a",7] loads as empty and not
        // as a alone.
        if (!id.is_string()) {
            referrersList_.clear();
            return;
        }
        const std::string text(id.as_string());
        if (std::find(referrersList_.begin(), referrersList_.end(), text) == referrersList_.end())
            referrersList_.push_back(text);
    }
}

void DeepLinkSingleton::StoreReferrers() const {
    boost::json::array ids;
    for (const auto& id : referrersList_) ids.emplace_back(id);
    engine::Preferences& prefs = GetWorld().Prefs();
    prefs.SetString(referrerKeyName, boost::json::serialize(ids));
    prefs.Save();
}

// Without an SDK, result and error are both absent, yet the callback still runs: identifying the
// player and recognising an organic install don't depend on a link.
void DeepLinkSingleton::CheckAndroidDeepLinkData(const std::string& unused) {
    static_cast<void>(unused);
    const std::optional<std::string> result = platformSdk ? platformSdk->DeepLinkResult() : std::nullopt;
    const std::optional<std::string> error = platformSdk ? platformSdk->DeepLinkError() : std::nullopt;
    DevLog("DeepLinkSingleton: session result " + result.value_or("null") + ", error " + error.value_or("null"));
    std::optional<sdk::ContentObject> content;
    std::optional<sdk::LinkProperties> props;
    if (result) {
        // The parsers may throw on a malformed result. That is logged, and the callback gets
        // whatever was read before the throw.
        try {
            content = sdk::ContentObject::FromSessionResult(*result);
            props = sdk::LinkProperties::FromSessionResult(*result);
        } catch (const std::exception& fault) {
            engine::Logger::Warn(std::string("DeepLinkSingleton: unreadable session result: ") + fault.what());
        }
    }
    DeepLinkCallback(content, props, error);
}

void DeepLinkSingleton::DeepLinkCallback(const std::optional<sdk::ContentObject>& content,
                                         const std::optional<sdk::LinkProperties>& props,
                                         const std::optional<std::string>& error) {
    if (error && !error->empty() && GetWorld().IsPhone())
        DevConsoleLog::LogError("DeepLinkSingleton: DeepLinkCallback: " + *error);
    DeepLinkSingleton* instance = Instance();
    if (!instance) return;
    // Stored on the registered instance, where `InstanceInitialized` looks for it on a phone.
    instance->universalObj_ = content;
    // The coroutines run on after this call returns, so those that need the link data take copies
    // instead of these references.
    TaskExtensions::DontWaitForCompletion(instance->IdentifyUser());
    TaskExtensions::DontWaitForCompletion(instance->UpdateReferrer(content, props));
    TaskExtensions::DontWaitForCompletion(instance->DumpDeepLinkCallback(content, props, error));
    TaskExtensions::DontWaitForCompletion(instance->CheckOrganicAttribution(content));
}

engine::Task<> DeepLinkSingleton::IdentifyUser() {
    co_await engine::WaitUntil(BackendReady);
    BackendSingleton& backend = *BackendSingleton::Instance();
    if (platformSdk) platformSdk->SetIdentity(backend.GetUID());
    // Set even without an SDK, since it records that the player's id is known and
    // `InstanceInitialized` needs it on a desktop too.
    identitySet_ = true;
    if (backend.CreatedNewAccount())
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->NewAccountCreated();
}

// The presence of the key decides, not its value: an empty "ReferrerId" in the metadata is
// returned even if the control parameters name somebody.
std::optional<std::string> DeepLinkSingleton::ReferrerOf(const std::optional<sdk::ContentObject>& content,
                                                         const std::optional<sdk::LinkProperties>& props) {
    if (content)
        if (const auto found = content->customMetadata.find("ReferrerId"); found != content->customMetadata.end())
            return found->second;
    if (props)
        if (const auto found = props->controlParameters.find("ReferrerId"); found != props->controlParameters.end())
            return found->second;
    return std::nullopt;
}

engine::Task<> DeepLinkSingleton::UpdateReferrer(std::optional<sdk::ContentObject> content,
                                                 std::optional<sdk::LinkProperties> props) {
    // The wait comes first because the friend check, the player's own id and the new-account mark
    // all come from the backend.
    co_await engine::WaitUntil(BackendReady);
    const std::optional<std::string> referrer = ReferrerOf(content, props);
    const bool inContent = content && content->customMetadata.contains("ReferrerId");
    DevLog(std::string("DeepLinkSingleton: ReferrerId ") + (!referrer   ? "not present"
                                                            : inContent ? "found in the content object"
                                                                        : "found in the link properties"));
    if (!referrer || referrer->empty()) co_return;
    // Registered before the account check, so an existing player can still be offered the referrer
    // as a friend. Only a new account goes on to have it written into its data.
    RegisterReferrer(*referrer);
    BackendSingleton& backend = *BackendSingleton::Instance();
    if (!backend.CreatedNewAccount()) {
        DevLog("DeepLinkSingleton: Backend account already existed for this device, we will not attribute referrer.");
        co_return;
    }
    // A player's own link refers nobody.
    if (*referrer == backend.GetUID()) co_return;
    backend.GetPlayerData().referrerId = *referrer;
    if (co_await backend.Save())
        DevLog("DeepLinkSingleton: Referrer ID has been set in the backend.");
    else
        engine::Logger::Warn("DeepLinkSingleton: The backend did not store the referrer.");
}

engine::Task<> DeepLinkSingleton::DumpDeepLinkCallback(std::optional<sdk::ContentObject> content,
                                                       std::optional<sdk::LinkProperties> props,
                                                       std::optional<std::string> error) {
    DevLog("DeepLinkSingleton: content " + (content ? content->ToJson() : std::string("null")) + ", properties " +
           (props ? props->ToJson() : std::string("null")));
    // A link that came with an error is logged above but kept out of analytics. An empty error
    // text counts as no error.
    if (error && !error->empty()) co_return;
    co_await engine::WaitUntil([] { return PlayerEvents::InstanceExists(); });
    if (content) PlayerEvents::Instance()->SetDeepLinkDataInAnalytics(content->customMetadata);
}

engine::Task<> DeepLinkSingleton::CheckOrganicAttribution(std::optional<sdk::ContentObject> content) {
    co_await engine::WaitUntil([] { return BackendReady() && PlayerEvents::InstanceExists(); });
    // An install is organic when the account is new and the link carried no metadata. A new
    // account whose content holds {"ReferrerId":"u7"} is therefore not marked.
    if (BackendSingleton::Instance()->CreatedNewAccount() && (!content || content->customMetadata.empty()))
        PlayerEvents::Instance()->SetOrganicAttribution();
}

void DeepLinkSingleton::RegisterReferrer(const std::string& referrerId) {
    // Friends and the player's own id can be recognised only once the backend is ready; before
    // that the id is kept unchecked. `UpdateReferrer` waits for the backend before it calls this.
    if (BackendReady()) {
        const BackendSingleton& backend = *BackendSingleton::Instance();
        if (backend.IsFriend(referrerId) || backend.GetUID() == referrerId) return;
    }
    if (std::find(referrersList_.begin(), referrersList_.end(), referrerId) == referrersList_.end())
        referrersList_.push_back(referrerId);
    StoreReferrers();
}

// An unknown id changes nothing in the list, which is written back either way.
void DeepLinkSingleton::RemoveReferrer(const std::string& userId) {
    std::erase(referrersList_, userId);
    StoreReferrers();
}

std::optional<std::string> DeepLinkSingleton::GetFirstReferrer() const {
    if (referrersList_.empty()) return std::nullopt;
    // New ids are appended and the order survives storing, so the front is the one that has waited
    // longest.
    return referrersList_.front();
}

bool DeepLinkSingleton::InstanceInitialized() {
    const DeepLinkSingleton* instance = Instance();
    // On a phone a parsed session result is needed as well; elsewhere the player's identity is
    // enough.
    return instance && instance->identitySet_ && (instance->universalObj_ || !instance->GetWorld().IsPhone());
}

bool DeepLinkSingleton::CheckDependencies() {
    if (!InstanceInitialized()) {
        engine::Logger::Warn("DeepLinkSingleton: Unable to log deep-link event, deep link not initialized.");
        return false;
    }
    if (!BackendReady()) {
        engine::Logger::Warn("DeepLinkSingleton: Unable to log deep-link event, backend not initialized.");
        return false;
    }
    return true;
}

// The event is taken by value, so the build data added here doesn't reach the caller's copy. Off a
// phone, or without an SDK, it is only logged.
void DeepLinkSingleton::SendEvent(sdk::DeepLinkEvent event) {
    if (!CheckDependencies()) return;
    event.AddCustomData("build", "prod");
    event.AddCustomData("commitId", BuildId::GetBuildId());
    if (GetWorld().IsPhone() && platformSdk) {
        platformSdk->LogEvent(event);
        engine::Logger::Info("DeepLinkSingleton: Sent deep-link event: " + event.ToJson());
    } else {
        engine::Logger::Info("DeepLinkSingleton: Not mobile, but would've sent deep-link event: " + event.ToJson());
    }
}

std::string DeepLinkSingleton::ShareLinkRequest(const std::string& userId) {
    return HandBuiltPayload()
        .Text("channel", "Referral")
        .Text("feature", "Referral Link")
        .Text("campaign", "Offer Referral Hero")
        .Text("branch", "prod")
        .Text("referrerId", userId)
        .Build();
}

// A return of false means `response` was not kept and won't be called. After true, further
// requests are refused until the link arrives, the SDK is replaced or the registered instance is
// destroyed.
bool DeepLinkSingleton::RequestReferralLink(std::function<void(const std::string&)> response) {
    const std::string userId = BackendReady() ? BackendSingleton::Instance()->GetUID() : std::string();
    if (shareLinkResponse) {
        engine::Logger::Warn("DeepLinkSingleton: Request for share link failed: request already in progress.");
        return false;
    }
    if (!platformSdk || userId.empty()) return false;
    // Stored before the SDK is asked, so the answer finds its receiver however soon it comes.
    shareLinkResponse = std::move(response);
    platformSdk->GetShareLink(ShareLinkRequest(userId));
    return true;
}

void DeepLinkSingleton::ShareLinkResponse(const std::string& url) {
    // A link nobody waits for is ignored, such as a second answer to one request or one arriving
    // after the receiver was dropped.
    if (!shareLinkResponse) return;
    // Moved out first, so that the answer may start the next request.
    auto response = std::exchange(shareLinkResponse, nullptr);
    response(url);
}

} // namespace client
