#pragma once

#include "client/foundation/singleton.h"
#include "platform/sdk/property_value.h"

#include <optional>
#include <string>

namespace sdk {
class SocialSdk;
}

namespace client {

/// The game's side of the social SDK: initialises it, reports app activations and logs the app events that the
/// analytics hub forwards. Events before a successful initialisation are dropped with a warning. Lives for the
/// whole run.
class SocialSdkSingleton : public PersistentSingleton<SocialSdkSingleton> {
public:
    /// `sdk` may be null: then everything is dropped with the warning.
    explicit SocialSdkSingleton(sdk::SocialSdk* sdk = nullptr) : socialSdk(sdk) {}

    sdk::SocialSdk* socialSdk;

    void TrackAppActivated();
    void TrackSocialAppEvent(const std::string& eventName);
    void TrackSocialAppEvent(const std::string& eventName, std::optional<float> valueToSum);
    void TrackSocialAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                             const sdk::PropertyMap& eventParameters);
    /// The SDK's initialisation callback.
    void InitCallback();

protected:
    void OnCreate() override;
};

} // namespace client
