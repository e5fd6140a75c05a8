#pragma once

#include "platform/kit/executor.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/json_lines_file.h"
#include "platform/sdk/property_value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// The social SDK's settings: the app ids it may run as and which one it uses.
struct SocialSettings {
    std::vector<std::string> appIds = {"skirlane-test", "skirlane"};
    std::size_t selectedAppIndex = 1;

    /// The selected app id, or an empty text when the index is outside the list.
    [[nodiscard]] std::string AppId() const;
};

/// The desktop social SDK: initialisation, app activations and app events, recorded in
/// "social/events.jsonl" in the profile folder.
class SocialSdk {
public:
    using InitCallback = std::function<void()>;

    SocialSdk(const std::filesystem::path& profileFolder, const Clock& clock, kit::Executor executor,
              SocialSettings settings = {});
    ~SocialSdk();
    SocialSdk(const SocialSdk&) = delete;
    SocialSdk& operator=(const SocialSdk&) = delete;

    [[nodiscard]] bool IsInitialized() const { return state_->initialized; }
    /// Starts the initialisation and calls `callback` in a later frame, after which `IsInitialized` tells
    /// whether it worked. It fails without an app id or when the event file cannot be opened; a later call
    /// tries again.
    void Init(InitCallback callback);
    [[nodiscard]] const SocialSettings& Settings() const { return settings_; }

    /// Records an app activation; throws std::logic_error before the SDK is initialised.
    void ActivateApp();
    /// Records the app event `name` (not empty) with an optional value to sum and parameters; throws
    /// std::logic_error before the SDK is initialised and std::invalid_argument for an empty name.
    void LogAppEvent(std::string_view name, std::optional<double> valueToSum = std::nullopt,
                     const PropertyMap& parameters = {});

private:
    struct State {
        std::unique_ptr<JsonLinesFile> events;
        bool initialized = false;
    };

    void Append(boost::json::object record);

    const Clock& clock_;
    kit::Executor executor_;
    std::filesystem::path eventsPath_;
    SocialSettings settings_;
    std::shared_ptr<State> state_;
};

} // namespace sdk
