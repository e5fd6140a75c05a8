/*
 * Keeps the state of a deep-link session, builds share links and records events. OpenSession turns
 * the first launch link into JSON text, in the form that both FromSessionResult functions read
 * back. GetShareLink builds its answer through BuildShareLink, which runs the finished link
 * through the same parser that opens sessions, and delivers it through the executor. LogEvent
 * stamps each record with the clock's time and the identity held at that moment, so SetIdentity
 * affects only later events.
 */
#include "platform/sdk/deep_link_sdk.h"

#include "platform/sdk/deep_link.h"
#include "platform/sdk/host_name.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <spdlog/spdlog.h>

#include <stdexcept>

namespace sdk {
namespace {

boost::json::object ToObject(const std::map<std::string, std::string>& entries) {
    boost::json::object object;
    for (const auto& [key, value] : entries) object[key] = value;
    return object;
}

// Members that are not text are skipped without an error, whereas malformed JSON or a result that
// is not an object throws.
std::map<std::string, std::string> TextMembers(std::string_view resultJson) {
    std::map<std::string, std::string> members;
    const boost::json::value parsed = boost::json::parse(resultJson);
    for (const auto& [key, value] : parsed.as_object())
        if (const auto* text = value.if_string()) members.emplace(std::string(key), std::string(*text));
    return members;
}

} // namespace

std::string_view StandardEventName(StandardEvent event) {
    switch (event) {
    case StandardEvent::CompleteRegistration:
        return "COMPLETE_REGISTRATION";
    case StandardEvent::CompleteTutorial:
        return "COMPLETE_TUTORIAL";
    case StandardEvent::AchieveLevel:
        return "ACHIEVE_LEVEL";
    }
    // Reached only by a value cast from outside the enumerators.
    throw std::invalid_argument("unknown standard deep-link event");
}

std::string DeepLinkEvent::Name() const {
    if (const auto* standard = std::get_if<StandardEvent>(&kind)) return std::string(StandardEventName(*standard));
    return std::get<std::string>(kind);
}

std::string DeepLinkEvent::ToJson() const {
    return boost::json::serialize(
        boost::json::object{{"name", Name()}, {"standard", IsStandard()}, {"customData", ToObject(customData)}});
}

ContentObject ContentObject::FromSessionResult(std::string_view resultJson) {
    return ContentObject{TextMembers(resultJson)};
}

std::string ContentObject::ToJson() const {
    return boost::json::serialize(boost::json::object{{"customMetadata", ToObject(customMetadata)}});
}

LinkProperties LinkProperties::FromSessionResult(std::string_view resultJson) {
    LinkProperties properties;
    for (auto& [key, value] : TextMembers(resultJson)) {
        if (key == "~channel") {
            properties.channel = value;
        } else if (key == "~feature") {
            properties.feature = value;
        } else if (key == "~campaign") {
            properties.campaign = value;
        } else if (!key.starts_with('~')) {
            // "ReferrerId" has no "~" and so lands here, while "~branch" matches no case and is
            // left out of the properties.
            properties.controlParameters.emplace(key, value);
        }
    }
    return properties;
}

std::string LinkProperties::ToJson() const {
    return boost::json::serialize(boost::json::object{{"channel", channel},
                                                      {"feature", feature},
                                                      {"campaign", campaign},
                                                      {"controlParameters", ToObject(controlParameters)}});
}

DeepLinkSdk::DeepLinkSdk(const std::filesystem::path& profileFolder, const Clock& clock, kit::Executor executor,
                         DeepLinkSettings settings)
    : clock_(clock), executor_(std::move(executor)), settings_(std::move(settings)),
      events_(profileFolder / "deeplink" / "events.jsonl"), responder_(std::make_shared<ShareLinkResponder>()) {
    // The domain goes into share links unescaped, so it is checked before any link can be built.
    if (!IsHostName(settings_.shareLinkDomain)) throw std::invalid_argument("the share-link domain is not a host name");
}

DeepLinkSdk::~DeepLinkSdk() = default;

void DeepLinkSdk::OpenSession(std::span<const std::string> launchArguments) {
    // Both fields are cleared first, so that a second call does not keep the outcome of an earlier
    // one.
    deepLinkResult_.reset();
    deepLinkError_.reset();
    for (const std::string& argument : launchArguments) {
        if (!IsDeepLinkArgument(argument)) continue;
        try {
            deepLinkResult_ = boost::json::serialize(ToObject(ParseDeepLink(argument)));
        } catch (const InvalidDeepLink& error) {
            deepLinkError_ = std::string("Launch link refused: ") + error.what();
            spdlog::warn("{}", *deepLinkError_);
        }
        // The first link decides, even when it was refused; a valid link later in the arguments is
        // not tried.
        return;
    }
}

// Replaces the function inside the shared object, not the object itself, so answers already queued
// go to the new responder.
void DeepLinkSdk::SetShareLinkResponder(ShareLinkResponder responder) {
    *responder_ = std::move(responder);
}

std::string DeepLinkSdk::BuildShareLink(std::string_view requestJson) const {
    // The error-code form lets malformed JSON end in the same std::invalid_argument as the other
    // bad requests, which is the type GetShareLink catches.
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(requestJson, error);
    const auto* request = error ? nullptr : parsed.if_object();
    if (request == nullptr) throw std::invalid_argument("the share-link request is not a JSON object");
    // The request's lower-camel "referrerId" is the link's "ReferrerId", which the opening game looks up.
    static constexpr std::pair<std::string_view, std::string_view> members[] = {
        {"channel", "channel"}, {"feature", "feature"},       {"campaign", "campaign"},
        {"branch", "branch"},   {"referrerId", "ReferrerId"},
    };
    // Object keys are unique, so five members in total, with each of the five names required
    // below, leave no room for an unknown one.
    if (request->size() != std::size(members)) throw std::invalid_argument("the share-link request has other members");
    // The game opens only its own scheme; the domain names where the link was made.
    const std::string origin = "skirlane://" + settings_.shareLinkDomain + "/";
    std::string link = origin + "open";
    char separator = '?';
    for (const auto& [member, parameter] : members) {
        const auto* value = request->if_contains(member);
        if (value == nullptr || !value->is_string())
            throw std::invalid_argument("the share-link request lacks the text " + std::string(member));
        // The other four texts may be empty and then appear as, for example, "channel=".
        if (member == "referrerId" && value->get_string().empty())
            throw std::invalid_argument("the share-link request has an empty referrerId");
        link += separator;
        link += parameter;
        link += '=';
        link += EscapeQueryValue(value->get_string());
        // The first parameter follows "?" and the rest follow "&", giving
        // "open?channel=sms&feature=invite" and so on.
        separator = '&';
    }
    // Hand out only links that the game will open again.
    try {
        // Catches what the checks above let through: a control character in a text, or a link that
        // has grown too long. Each escaped byte takes three characters, so 700 of them need 2100,
        // over the limit of 2048.
        static_cast<void>(ParseDeepLink(link));
    } catch (const InvalidDeepLink& error) {
        throw std::invalid_argument(std::string("the share link would not open: ") + error.what());
    }
    return link;
}

void DeepLinkSdk::GetShareLink(std::string_view requestJson) {
    std::string link;
    try {
        link = BuildShareLink(requestJson);
    } catch (const std::invalid_argument& error) {
        // The exception stops here and the link stays empty, so the answer below is still queued.
        spdlog::error("Share link not built: {}", error.what());
    }
    // The task may run after this object is gone, so it holds only a weak reference and its own
    // copy of the link. Once the destructor has released the responder, lock() gives null and the
    // answer is dropped with a warning.
    executor_([weak = std::weak_ptr<ShareLinkResponder>(responder_), link = std::move(link)] {
        const auto responder = weak.lock();
        // The second test covers a live SDK whose responder was never set; calling an empty
        // std::function would throw.
        if (!responder || !*responder) {
            spdlog::warn("A share link was answered with nobody to take it");
            return;
        }
        (*responder)(link);
    });
}

void DeepLinkSdk::SetIdentity(std::string userId) {
    if (userId.empty()) throw std::invalid_argument("a deep-link identity cannot be empty");
    identity_ = std::move(userId);
}

void DeepLinkSdk::LogEvent(const DeepLinkEvent& event) {
    // Standard kinds have fixed names, so only a custom event can fail here, before anything is
    // recorded.
    if (event.Name().empty()) throw std::invalid_argument("a custom deep-link event needs a name");
    boost::json::object record{{"time", FormatUtcTimestamp(clock_.Now())},
                               {"name", event.Name()},
                               {"standard", event.IsStandard()},
                               {"customData", ToObject(event.customData)}};
    // Without an identity the member is written as null instead of being left out, so the records
    // share one set of members.
    record["identity"] = identity_ ? boost::json::value(*identity_) : boost::json::value(nullptr);
    events_.Append(record);
}

} // namespace sdk
