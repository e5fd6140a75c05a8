#pragma once

#include "platform/kit/executor.h"
#include "platform/sdk/clock.h"
#include "platform/sdk/json_lines_file.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace sdk {

/// The standard events that the deep-link service knows by kind.
enum class StandardEvent { CompleteRegistration, CompleteTutorial, AchieveLevel };

/// "COMPLETE_REGISTRATION", "COMPLETE_TUTORIAL" or "ACHIEVE_LEVEL".
std::string_view StandardEventName(StandardEvent event);

/// One event for the deep-link service: a standard kind or a custom name, with custom data.
struct DeepLinkEvent {
    std::variant<StandardEvent, std::string> kind;
    std::map<std::string, std::string> customData;

    explicit DeepLinkEvent(StandardEvent standard) : kind(standard) {}
    explicit DeepLinkEvent(std::string customName) : kind(std::move(customName)) {}

    /// Adds or replaces one entry of the custom data.
    void AddCustomData(std::string key, std::string value) { customData[std::move(key)] = std::move(value); }
    [[nodiscard]] bool IsStandard() const { return std::holds_alternative<StandardEvent>(kind); }
    /// The standard kind's name or the custom name.
    [[nodiscard]] std::string Name() const;
    /// {"name": ..., "standard": ..., "customData": {...}}.
    [[nodiscard]] std::string ToJson() const;
};

/// The content object of a deep-link session: the link's parameters as custom metadata.
struct ContentObject {
    std::map<std::string, std::string> customMetadata;

    /// Every text member of the session result, "~" keys included (attribution reads "~channel" and the like).
    /// Throws std::exception for a result that is not a JSON object.
    static ContentObject FromSessionResult(std::string_view resultJson);
    [[nodiscard]] std::string ToJson() const;
};

/// The link properties of a deep-link session.
struct LinkProperties {
    std::string channel;
    std::string feature;
    std::string campaign;
    std::map<std::string, std::string> controlParameters; ///< The parameters without a "~" prefix.

    static LinkProperties FromSessionResult(std::string_view resultJson);
    [[nodiscard]] std::string ToJson() const;
};

/// Where share links point, and which domain they carry.
struct DeepLinkSettings {
    std::string shareLinkDomain = "play.skirlane.example";
};

/// The desktop deep-link and attribution SDK, together with the platform side that the game talks to.
///
/// A desktop run is "opened from a link" when a launch argument holds one (see `ParseDeepLink`). The session
/// result then sits in two text fields as on a phone's activity: `DeepLinkResult` (the parameters as one
/// JSON object, or none) and `DeepLinkError` (why a link was refused, or none). Share links are built here,
/// without a network, and answered in a later frame through the executor, as the platform side would.
/// Events go to "deeplink/events.jsonl" in the profile folder.
class DeepLinkSdk {
public:
    /// Answers a share-link request, by the name the game's wrapper gives it.
    using ShareLinkResponder = std::function<void(const std::string& url)>;

    /// Throws std::system_error when the event file cannot be opened and std::invalid_argument for a share
    /// domain that is not a plain host name.
    DeepLinkSdk(const std::filesystem::path& profileFolder, const Clock& clock, kit::Executor executor,
                DeepLinkSettings settings = {});
    ~DeepLinkSdk();
    DeepLinkSdk(const DeepLinkSdk&) = delete;
    DeepLinkSdk& operator=(const DeepLinkSdk&) = delete;

    /// Starts the session from the process's launch arguments: the first one that starts with "skirlane://"
    /// is the link. Without one both fields are none; a refused link leaves the result none and says why in
    /// the error.
    void OpenSession(std::span<const std::string> launchArguments);
    [[nodiscard]] const std::optional<std::string>& DeepLinkResult() const { return deepLinkResult_; }
    [[nodiscard]] const std::optional<std::string>& DeepLinkError() const { return deepLinkError_; }

    /// Who answers share-link requests (the game's wrapper).
    void SetShareLinkResponder(ShareLinkResponder responder);
    /// The activity's "GetShareLink": `requestJson` holds the texts "channel", "feature", "campaign", "branch"
    /// and "referrerId". The link is answered in a later frame; a request that cannot be served is answered
    /// with an empty text, so that the asker never waits for ever.
    void GetShareLink(std::string_view requestJson);
    /// The share link for `requestJson`: "skirlane://<domain>/open?..." with the request's texts, a link the game
    /// opens from; throws std::invalid_argument for a malformed request or one whose link would not open.
    [[nodiscard]] std::string BuildShareLink(std::string_view requestJson) const;

    /// The user the following events belong to; not empty.
    void SetIdentity(std::string userId);
    /// Records `event` with the current identity; a custom event needs a name (std::invalid_argument).
    void LogEvent(const DeepLinkEvent& event);

    [[nodiscard]] const std::filesystem::path& EventsPath() const { return events_.Path(); }

private:
    const Clock& clock_;
    kit::Executor executor_;
    DeepLinkSettings settings_;
    JsonLinesFile events_;
    std::optional<std::string> deepLinkResult_;
    std::optional<std::string> deepLinkError_;
    std::optional<std::string> identity_;
    std::shared_ptr<ShareLinkResponder> responder_;
};

} // namespace sdk
