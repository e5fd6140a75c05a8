#pragma once

#include "client/foundation/singleton.h"
#include "platform/engine/tasks/task.h"
#include "platform/sdk/deep_link_sdk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace client {

/// The game's side of the deep-link and attribution SDK. At start it reads the session result of the link the
/// game was opened through (on a desktop, a `skirlane://` launch argument), tells the SDK who the player is
/// once the backend is ready, keeps the link's referrer in the stored set "ReferralLinks" for the onboarding
/// to offer as a friend, writes it into a new account's data, hands attribution to analytics, and asks the
/// platform side for referral share links. Only the registered instance acts.
class DeepLinkSingleton : public Singleton<DeepLinkSingleton> {
public:
    /// The preference that holds the referrer set: a JSON array of user ids.
    static constexpr const char* referrerKeyName = "ReferralLinks";

    /// The SDK, set by the program before the menu scene loads; it answers through the main-thread task queue.
    static void SetPlatform(sdk::DeepLinkSdk* sdk);

    void ReloadReferrers();
    /// Reads the session result left by the platform side and feeds it to `DeepLinkCallback`.
    void CheckAndroidDeepLinkData(const std::string& unused = "");
    void DeepLinkCallback(const std::optional<sdk::ContentObject>& content,
                          const std::optional<sdk::LinkProperties>& props, const std::optional<std::string>& error);
    /// The platform side's answer to a share-link request.
    void ShareLinkResponse(const std::string& url);
    void SendEvent(sdk::DeepLinkEvent event);

    engine::Task<> IdentifyUser();
    engine::Task<> UpdateReferrer(std::optional<sdk::ContentObject> content, std::optional<sdk::LinkProperties> props);
    engine::Task<> DumpDeepLinkCallback(std::optional<sdk::ContentObject> content,
                                        std::optional<sdk::LinkProperties> props, std::optional<std::string> error);
    engine::Task<> CheckOrganicAttribution(std::optional<sdk::ContentObject> content);

    /// Keeps `referrerId` unless it is a friend already or the player's own id.
    void RegisterReferrer(const std::string& referrerId);
    void RemoveReferrer(const std::string& userId);
    std::optional<std::string> GetFirstReferrer() const;
    bool HasUnhandledReferrals() const { return !referrersList_.empty(); }
    const std::vector<std::string>& Referrers() const { return referrersList_; }

    /// The instance is registered, knows the player, and (on a phone) holds a session result.
    static bool InstanceInitialized();
    /// Whether a deep-link event may be sent now; warns why not.
    static bool CheckDependencies();
    /// Asks the platform side for the player's referral share link; false while one is out or without a
    /// platform side. `response` gets the link in a later frame.
    static bool RequestReferralLink(std::function<void(const std::string&)> response);
    /// The request text: channel, feature, campaign, branch and the referrer, in that order.
    static std::string ShareLinkRequest(const std::string& userId);
    /// The referrer a link names: "ReferrerId" of its metadata, else of its control parameters.
    static std::optional<std::string> ReferrerOf(const std::optional<sdk::ContentObject>& content,
                                                 const std::optional<sdk::LinkProperties>& props);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StoreReferrers() const;
    bool identitySet_ = false;
    std::optional<sdk::ContentObject> universalObj_;
    std::vector<std::string> referrersList_;
};

} // namespace client
