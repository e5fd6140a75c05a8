/*
 * Records app activations and events as JSON lines once a queued initialisation has opened the
 * event file. `Init` sets up the shared `State` in a later frame, and both logging methods go
 * through `Append`, which refuses to write before that.
 */
#include "platform/sdk/social_sdk.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

namespace sdk {

std::string SocialSettings::AppId() const {
    return selectedAppIndex < appIds.size() ? appIds[selectedAppIndex] : std::string();
}

SocialSdk::SocialSdk(const std::filesystem::path& profileFolder, const Clock& clock, kit::Executor executor,
                     SocialSettings settings)
    : clock_(clock), executor_(std::move(executor)), eventsPath_(profileFolder / "social" / "events.jsonl"),
      settings_(std::move(settings)), state_(std::make_shared<State>()) {}

SocialSdk::~SocialSdk() = default;

void SocialSdk::Init(InitCallback callback) {
    // The task holds the state weakly: when the SDK is destroyed first, neither the file is opened
    // nor the callback called.
    executor_([weak = std::weak_ptr<State>(state_), path = eventsPath_, appId = settings_.AppId(),
               callback = std::move(callback)] {
        const auto state = weak.lock();
        if (!state) return;
        if (!state->initialized && !appId.empty()) {
            try {
                state->events = std::make_unique<JsonLinesFile>(path);
                // Set only after the file has opened, so a failure leaves the flag false and the
                // next `Init` tries again. Once it is set, a further `Init` just calls its
                // callback.
                state->initialized = true;
            } catch (const std::exception& error) {
                spdlog::warn("The social SDK cannot open its event file: {}", error.what());
            }
        }
        if (callback) callback();
    });
}

void SocialSdk::Append(boost::json::object record) {
    if (!state_->initialized || !state_->events) throw std::logic_error("the social SDK is not initialised");
    // Stamped here, so that both kinds of record carry the time and the app id.
    record["time"] = FormatUtcTimestamp(clock_.Now());
    record["appId"] = settings_.AppId();
    state_->events->Append(record);
}

void SocialSdk::ActivateApp() {
    Append({{"type", "activate_app"}});
}

void SocialSdk::LogAppEvent(std::string_view name, std::optional<double> valueToSum, const PropertyMap& parameters) {
    if (name.empty()) throw std::invalid_argument("an app event needs a name");
    boost::json::object record{{"type", "app_event"}, {"name", name}, {"parameters", ToJson(parameters)}};
    // The member is written even without a value, as null.
    record["valueToSum"] = valueToSum ? ToJson(PropertyValue(*valueToSum)) : boost::json::value(nullptr);
    Append(std::move(record));
}

} // namespace sdk
