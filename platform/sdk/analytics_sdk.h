#pragma once

#include "platform/sdk/clock.h"
#include "platform/sdk/json_lines_file.h"
#include "platform/sdk/property_value.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace sdk {

/// How the game sets the analytics SDK up when it starts.
struct AnalyticsOptions {
    bool sdkLogging = false;            ///< The SDK's own log lines of every call.
    bool automaticSessionEvents = true; ///< "session_start" before the first event and the first after a pause,
                                        ///< "session_end" at the pause.
};

/// The desktop analytics SDK: named events with property maps and the player's user properties, kept on this
/// machine.
///
/// Events and user-property changes go as records to "analytics/events.jsonl" in the profile folder (bounded,
/// see `JsonLinesFile`); the current user properties live in "analytics/user_properties.json", rewritten
/// atomically after each change and read back at the next start. Nothing is sent anywhere; `UploadOnPause`
/// makes the records durable. Safe from any thread.
class AnalyticsSdk {
public:
    /// Opens the files in `profileFolder`; throws std::system_error. A user-property file that cannot be read
    /// back is logged and replaced at the next change.
    AnalyticsSdk(const std::filesystem::path& profileFolder, const Clock& clock,
                 std::uintmax_t maxEventFileBytes = JsonLinesFile::DefaultMaxBytes);

    /// Must come before any other call; `apiKey` names the project the events would belong to and is never
    /// written to the files.
    void Initialise(std::string apiKey, AnalyticsOptions options = {});
    [[nodiscard]] bool Initialised() const;

    /// Records the event `name` (not empty) with `properties`. Throws std::logic_error before `Initialise`
    /// and std::invalid_argument for an empty name or key.
    void TrackEvent(std::string_view name, const PropertyMap& properties = {});

    /// Sets each user property to its value. Values must be finite (std::invalid_argument otherwise).
    void SetUserProperties(const PropertyMap& properties);
    /// Sets each user property that has no value yet; the ones already set keep theirs.
    void SetUserPropertiesOnce(const PropertyMap& properties);
    /// Adds each number to its user property (a missing one starts at 0). Integers stay integers unless a
    /// double takes part. Throws std::invalid_argument for a text or bool, or for a property that holds one,
    /// and std::overflow_error when a sum leaves the range; either way no property changes.
    void AddToUserProperties(const PropertyMap& increments);

    /// The user properties' current values.
    [[nodiscard]] PropertyMap UserProperties() const;

    /// The game is pausing: ends the automatic session and forces the records to the disk.
    void UploadOnPause();

    [[nodiscard]] const std::filesystem::path& EventsPath() const { return events_.Path(); }

private:
    void RequireInitialised() const;
    void Record(std::string_view type, boost::json::object fields);
    void RecordUserProperties(std::string_view operation, const PropertyMap& changes);
    void LoadUserProperties();
    void StoreUserProperties();

    const Clock& clock_;
    JsonLinesFile events_;
    std::filesystem::path userPropertiesPath_;
    mutable std::mutex mutex_;
    bool initialised_ = false;
    AnalyticsOptions options_;
    std::string apiKey_;
    bool sessionOpen_ = false;
    PropertyMap userProperties_;
};

} // namespace sdk
