#include "client/backend/remote_config_data.h"

#include "client/backend/json_text.h"
#include "client/backend/text_values.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <charconv>
#include <stdexcept>

namespace client {

namespace {

using Data = RemoteConfigData;

std::vector<std::string> ReadTextList(std::string_view text) {
    boost::json::value value = ReadJson(text);
    if (!value.is_array()) throw std::invalid_argument("Expected a JSON array of texts");
    std::vector<std::string> list;
    for (const auto& entry : value.as_array()) {
        if (!entry.is_string()) throw std::invalid_argument("Expected a JSON array of texts");
        list.emplace_back(entry.as_string());
    }
    return list;
}

std::string TextListJson(const std::vector<std::string>& list) {
    boost::json::array array;
    for (const auto& text : list) array.emplace_back(text);
    return boost::json::serialize(array);
}

RealtimeRegion ReadRealtimeRegion(std::string_view text) {
    static const char* names[] = {"eu", "us", "asia", "jp", "none", "au", "usw", "sa", "cae", "kr", "in", "ru", "rue"};
    for (std::size_t i = 0; i < std::size(names); ++i)
        if (text == names[i]) return static_cast<RealtimeRegion>(i);
    std::int32_t number{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (!text.empty() && error == std::errc() && end == text.data() + text.size() && number >= 0 &&
        number < static_cast<std::int32_t>(std::size(names)))
        return static_cast<RealtimeRegion>(number);
    throw std::invalid_argument("No realtime region is named " + std::string(text));
}

std::chrono::seconds ReadTimeSpan(const boost::json::value& value) {
    if (value.is_number()) return std::chrono::seconds(static_cast<std::int64_t>(value.to_number<double>()));
    if (!value.is_string()) throw std::invalid_argument("A time span is neither a number nor a text");
    // [d.]hh:mm:ss
    std::string_view text = value.as_string();
    std::int64_t days = 0;
    if (auto dot = text.find('.'); dot != text.npos && dot < text.find(':')) {
        days = ReadNumber<std::int32_t>(text.substr(0, dot));
        text.remove_prefix(dot + 1);
    }
    std::int64_t parts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const auto colon = text.find(':');
        parts[i] = ReadNumber<std::int32_t>(text.substr(0, colon));
        if (colon == text.npos) {
            if (i != 2) throw std::invalid_argument("A time span is not of the form hh:mm:ss");
            break;
        }
        text.remove_prefix(colon + 1);
    }
    return std::chrono::seconds(((days * 24 + parts[0]) * 60 + parts[1]) * 60 + parts[2]);
}

std::vector<Data::OfflinePushNotification> ReadPushList(std::string_view text) {
    boost::json::value value = ReadJson(text);
    if (!value.is_array()) throw std::invalid_argument("Expected a JSON array of push messages");
    std::vector<Data::OfflinePushNotification> list;
    for (const auto& entry : value.as_array()) {
        if (!entry.is_object()) throw std::invalid_argument("A push message is not an object");
        const auto& object = entry.as_object();
        Data::OfflinePushNotification push;
        if (const auto* enabled = object.if_contains("enabled"))
            push.enabled = enabled->is_bool() && enabled->as_bool();
        push.title = TextMember(object, "title").value_or("");
        push.body = TextMember(object, "body").value_or("");
        if (const auto* span = object.if_contains("timeSpanAheadToDeliver"))
            push.timeSpanAheadToDeliver = ReadTimeSpan(*span);
        list.push_back(std::move(push));
    }
    return list;
}

std::string PushListJson(const std::vector<Data::OfflinePushNotification>& list) {
    boost::json::array array;
    for (const auto& push : list)
        array.push_back(boost::json::object{{"enabled", push.enabled},
                                            {"title", push.title},
                                            {"body", push.body},
                                            {"timeSpanAheadToDeliver", push.timeSpanAheadToDeliver.count()}});
    return boost::json::serialize(array);
}

template <class V>
Data::Field Make(const char* name, V Data::* member);

template <>
Data::Field Make(const char* name, std::optional<std::string> Data::* member) {
    return {name, [member](const Data& d) { return d.*member; },
            [member](Data& d, std::string_view text) {
                if (text.empty())
                    d.*member = std::nullopt;
                else
                    d.*member = std::string(text);
            }};
}
template <>
Data::Field Make(const char* name, float Data::* member) {
    return {name, [member](const Data& d) { return std::optional(NumberText(d.*member)); },
            [member](Data& d, std::string_view text) { d.*member = ReadNumber<float>(text); }};
}
template <>
Data::Field Make(const char* name, std::int32_t Data::* member) {
    return {name, [member](const Data& d) { return std::optional(std::to_string(d.*member)); },
            [member](Data& d, std::string_view text) { d.*member = ReadNumber<std::int32_t>(text); }};
}
template <>
Data::Field Make(const char* name, bool Data::* member) {
    return {name, [member](const Data& d) { return std::optional<std::string>(d.*member ? "true" : "false"); },
            [member](Data& d, std::string_view text) { d.*member = ReadFlag(text); }};
}
template <>
Data::Field Make(const char* name, std::vector<std::string> Data::* member) {
    return {name, [member](const Data& d) { return std::optional(TextListJson(d.*member)); },
            [member](Data& d, std::string_view text) { d.*member = ReadTextList(text); }};
}

} // namespace

Data::AssetOverrides Data::AssetOverrides::Parse(std::string_view text) {
    AssetOverrides overrides;
    for (const auto& [key, value] : ReadJsonObject(text)) overrides.data[std::string(key)] = JsonValueText(value);
    return overrides;
}

std::string Data::AssetOverrides::ToString() const {
    boost::json::object object;
    for (const auto& [key, value] : data) object[key] = value;
    return boost::json::serialize(object);
}

Data::Attribution Data::Attribution::Parse(std::string_view text) {
    const boost::json::object object = ReadJsonObject(text);
    return {TextMember(object, "channel"), TextMember(object, "feature"), TextMember(object, "campaign")};
}

std::map<std::string, std::string> Data::Attribution::GetAttribution() const {
    std::map<std::string, std::string> map;
    if (channel) map["~channel"] = *channel;
    if (feature) map["~feature"] = *feature;
    if (campaign) map["~campaign"] = *campaign;
    return map;
}

const std::vector<Data::Field>& Data::Fields() {
    static const std::vector<Field> fields{
        Make("xpBonusWindow", &Data::xpBonusWindow),
        Make("perPartyMemberXPBonus", &Data::perPartyMemberXPBonus),
        Make("perPartyMemberMedalBonus", &Data::perPartyMemberMedalBonus),
        Make("onboardingBonusXPTarget", &Data::onboardingBonusXPTarget),
        Make("onboardingBonusMedalsTarget", &Data::onboardingBonusMedalsTarget),
        Make("anyoneCanPlay", &Data::anyoneCanPlay),
        Make("feedbackLink", &Data::feedbackLink),
        Make("androidStoreLink", &Data::androidStoreLink),
        Make("fillRoomsWithBotsUntilThisManyPlayers", &Data::fillRoomsWithBotsUntilThisManyPlayers),
        Make("enableSingleplayer", &Data::enableSingleplayer),
        Field{"assetOverrides", [](const Data& d) { return std::optional(d.assetOverrides.ToString()); },
              [](Data& d, std::string_view text) { d.assetOverrides = AssetOverrides::Parse(text); }},
        Field{"realtimeRegion",
              [](const Data& d) {
                  static const char* names[] = {"eu", "us",  "asia", "jp", "none", "au", "usw",
                                                "sa", "cae", "kr",   "in", "ru",   "rue"};
                  return std::optional<std::string>(names[static_cast<std::size_t>(d.realtimeRegion)]);
              },
              [](Data& d, std::string_view text) { d.realtimeRegion = ReadRealtimeRegion(text); }},
        Make("backendServerIp", &Data::backendServerIp),
        Make("enableTutorial", &Data::enableTutorial),
        Make("matchmakingIsDistinct", &Data::matchmakingIsDistinct),
        Make("matchmakingMaxTime", &Data::matchmakingMaxTime),
        Make("matchmakingMinTime", &Data::matchmakingMinTime),
        Make("matchmakingEstimateMinTime", &Data::matchmakingEstimateMinTime),
        Make("matchmakingEstimateMaxTime", &Data::matchmakingEstimateMaxTime),
        Make("matchmakingMaxPlayers", &Data::matchmakingMaxPlayers),
        Make("matchmakingKit", &Data::matchmakingKit),
        Make("matchmakingMap", &Data::matchmakingMap),
        Make("matchmakingMaps", &Data::matchmakingMaps),
        Make("matchmakingModeNames", &Data::matchmakingModeNames),
        Make("matchmakingFillBots", &Data::matchmakingFillBots),
        Make("customGamesEnabled", &Data::customGamesEnabled),
        Make("canChangeGameMode", &Data::canChangeGameMode),
        Make("chatServerLink", &Data::chatServerLink),
        Make("chatServerSupport", &Data::chatServerSupport),
        Make("supportEmail", &Data::supportEmail),
        Make("supportSubject", &Data::supportSubject),
        Make("supportBody", &Data::supportBody),
        Make("cohort", &Data::cohort),
        Field{"organicAttribution",
              [](const Data& d) {
                  boost::json::object object;
                  auto put = [&](const char* key, const std::optional<std::string>& v) {
                      if (v)
                          object[key] = *v;
                      else
                          object[key] = nullptr;
                  };
                  put("channel", d.organicAttribution.channel);
                  put("feature", d.organicAttribution.feature);
                  put("campaign", d.organicAttribution.campaign);
                  return std::optional(boost::json::serialize(object));
              },
              [](Data& d, std::string_view text) { d.organicAttribution = Attribution::Parse(text); }},
        Field{"offlinePushNotifications",
              [](const Data& d) { return std::optional(PushListJson(d.offlinePushNotifications)); },
              [](Data& d, std::string_view text) { d.offlinePushNotifications = ReadPushList(text); }},
    };
    return fields;
}

std::optional<std::map<GameRegion::Tag, std::string>> TryParseRegionedField(std::string_view text) {
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(boost::json::string_view(text.data(), text.size()), error);
    // An empty object is a value of its own (the empty override table), never a per-region map.
    if (error || !value.is_object() || value.as_object().empty()) return std::nullopt;
    std::map<GameRegion::Tag, std::string> regions;
    for (const auto& [key, member] : value.as_object()) {
        auto tag = GameRegion::TagFromName(std::string_view(key.data(), key.size()));
        if (!tag) return std::nullopt;
        regions[*tag] = JsonValueText(member);
    }
    return regions;
}

void ParseFieldRegionedOrNot(RemoteConfigData& data, const RemoteConfigData::Field& field, std::string_view text,
                             GameRegion::Tag region) {
    if (auto regions = TryParseRegionedField(text)) {
        auto found = regions->find(region);
        if (found == regions->end())
            throw std::invalid_argument(std::string("The per-region value of ") + field.name + " has no " +
                                        std::string(GameRegion::TagName(region)));
        field.parse(data, found->second);
        return;
    }
    field.parse(data, text);
}

} // namespace client
