#pragma once

#include "client/backend/game_region.h"
#include "platform/engine/data/field_table.h"
#include "platform/kit/fields/time_span_field.h"

#include <boost/describe/class.hpp>
#include <boost/describe/enum.hpp>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The realtime room service's region codes.
enum class RealtimeRegion : std::int32_t { eu, us, asia, jp, none, au, usw, sa, cae, kr, in, ru, rue };
BOOST_DESCRIBE_ENUM(RealtimeRegion, eu, us, asia, jp, none, au, usw, sa, cae, kr, in, ru, rue)

/// The remote configuration record: one field per remote key, named exactly as the key, in the order of its field
/// list (below), which also gives each key's text: `DictionaryConversions::ToJsonTextDictionary` writes the
/// defaults, `SetRecordField` reads a key's text. A new record holds the defaults; absent optional fields have no
/// default and are not handed to the configuration service.
struct RemoteConfigData {
    /// Single data-asset field overrides: key -> value text. Its text is a JSON object of texts; a member that is
    /// no text is read as its JSON, and a repeated member keeps its last value.
    struct AssetOverrides {
        std::map<std::string, std::string> data;
    };
    struct Attribution {
        std::optional<std::string> channel;
        std::optional<std::string> feature;
        std::optional<std::string> campaign;
        /// "~channel", "~feature" and "~campaign" with the fields that are set.
        std::map<std::string, std::string> GetAttribution() const;
    };
    struct OfflinePushNotification {
        bool enabled = false;
        std::string title;
        std::string body;
        std::chrono::seconds timeSpanAheadToDeliver{0};
    };

    /// The daily experience-bonus window in its own text form.
    std::optional<std::string> xpBonusWindow;
    float perPartyMemberXPBonus = 0;
    float perPartyMemberMedalBonus = 0;
    std::int32_t onboardingBonusXPTarget = 150;
    std::int32_t onboardingBonusMedalsTarget = 50;
    bool anyoneCanPlay = false;
    std::optional<std::string> feedbackLink;
    std::optional<std::string> androidStoreLink;
    std::int32_t fillRoomsWithBotsUntilThisManyPlayers = 0;
    bool enableSingleplayer = false;
    AssetOverrides assetOverrides;
    RealtimeRegion realtimeRegion = RealtimeRegion::eu;
    std::optional<std::string> backendServerIp;
    bool enableTutorial = false;
    bool matchmakingIsDistinct = false;
    float matchmakingMaxTime = 14;
    float matchmakingMinTime = 8;
    float matchmakingEstimateMinTime = 9;
    float matchmakingEstimateMaxTime = 13;
    std::int32_t matchmakingMaxPlayers = 0;
    std::optional<std::string> matchmakingKit;
    std::optional<std::string> matchmakingMap;
    std::vector<std::string> matchmakingMaps;
    std::vector<std::string> matchmakingModeNames;
    std::int32_t matchmakingFillBots = 0;
    bool customGamesEnabled = false;
    bool canChangeGameMode = false;
    std::optional<std::string> chatServerLink;
    std::optional<std::string> chatServerSupport;
    std::optional<std::string> supportEmail;
    std::optional<std::string> supportSubject;
    std::optional<std::string> supportBody;
    std::optional<std::string> cohort;
    Attribution organicAttribution;
    std::vector<OfflinePushNotification> offlinePushNotifications;
};

} // namespace client

template <>
struct kit::FieldTypeMaker<client::RemoteConfigData::AssetOverrides> {
    static FieldType Make();
};

namespace client {

BOOST_DESCRIBE_STRUCT(RemoteConfigData::Attribution, (), (channel, feature, campaign))
BOOST_DESCRIBE_STRUCT(RemoteConfigData::OfflinePushNotification, (), (enabled, title, body, timeSpanAheadToDeliver))
BOOST_DESCRIBE_STRUCT(RemoteConfigData, (),
                      (xpBonusWindow, perPartyMemberXPBonus, perPartyMemberMedalBonus, onboardingBonusXPTarget,
                       onboardingBonusMedalsTarget, anyoneCanPlay, feedbackLink, androidStoreLink,
                       fillRoomsWithBotsUntilThisManyPlayers, enableSingleplayer, assetOverrides, realtimeRegion,
                       backendServerIp, enableTutorial, matchmakingIsDistinct, matchmakingMaxTime, matchmakingMinTime,
                       matchmakingEstimateMinTime, matchmakingEstimateMaxTime, matchmakingMaxPlayers, matchmakingKit,
                       matchmakingMap, matchmakingMaps, matchmakingModeNames, matchmakingFillBots, customGamesEnabled,
                       canChangeGameMode, chatServerLink, chatServerSupport, supportEmail, supportSubject, supportBody,
                       cohort, organicAttribution, offlinePushNotifications))

/// Reads the remote text of `key` for `region`: a JSON object whose members are all region tag names is the
/// per-region form (an empty object is not); any other text is the value for every region. Throws
/// std::invalid_argument when the text cannot be read, or a per-region value lacks `region`.
void ParseFieldRegionedOrNot(RemoteConfigData& data, std::string_view key, std::string_view text,
                             GameRegion::Tag region);
/// The per-region members of `text`, or none when it is not of the per-region form.
std::optional<std::map<GameRegion::Tag, std::string>> TryParseRegionedField(std::string_view text);

} // namespace client
