/*
 * Starts the social SDK, reports the app's activation and forwards app events to it. Creation
 * leads to TrackAppActivated, which activates at once if the SDK is ready and otherwise starts it
 * and leaves the activation to InitCallback. The shorter event overloads all end in the one with
 * three arguments, where the readiness check is made.
 */
#include "client/services/social/social_sdk_singleton.h"

#include "client/foundation/dev_console_log.h"
#include "platform/sdk/social_sdk.h"

namespace client {

void SocialSdkSingleton::OnCreate() {
    PersistentSingleton<SocialSdkSingleton>::OnCreate();
    // The base class runs first because this compares against the instance it settles on; a
    // duplicate object does not start the SDK or report a second activation.
    if (Instance() == this) TrackAppActivated();
}

void SocialSdkSingleton::TrackAppActivated() {
    if (!socialSdk) return;
    if (socialSdk->IsInitialized()) {
        socialSdk->ActivateApp();
        return;
    }
    engine::Handle<SocialSdkSingleton> self;
    // The callback may run after this object is gone, so it holds a handle that is checked on
    // arrival and not a plain pointer.
    self = this;
    socialSdk->Init([self] {
        if (SocialSdkSingleton* singleton = self.Get()) singleton->InitCallback();
    });
}

void SocialSdkSingleton::InitCallback() {
    // The callback carries no result, so success is read from the SDK's own state.
    if (!socialSdk || !socialSdk->IsInitialized()) {
        DevConsoleLog::LogWarning("Failed to Initialize the social SDK");
        return;
    }
    const sdk::SocialSettings& settings = socialSdk->Settings();
    DevConsoleLog::Log(std::string("Social SDK initialised with ") +
                       (settings.selectedAppIndex == 1 ? "PROD" : "TEST") + " app id " + settings.AppId());
    socialSdk->ActivateApp();
}

void SocialSdkSingleton::TrackSocialAppEvent(const std::string& eventName) {
    TrackSocialAppEvent(eventName, std::nullopt, {});
}

void SocialSdkSingleton::TrackSocialAppEvent(const std::string& eventName, std::optional<float> valueToSum) {
    TrackSocialAppEvent(eventName, valueToSum, {});
}

void SocialSdkSingleton::TrackSocialAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                                             const sdk::PropertyMap& eventParameters) {
    if (!socialSdk || !socialSdk->IsInitialized()) {
        DevConsoleLog::LogWarning("Social SDK not initialized, could not track " + eventName);
        return;
    }
    std::optional<double> value;
    // An absent value stays absent in the wider type and does not turn into 0.
    if (valueToSum) value = *valueToSum;
    socialSdk->LogAppEvent(eventName, value, eventParameters);
}

} // namespace client
