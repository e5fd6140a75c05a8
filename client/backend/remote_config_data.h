#pragma once

#include "client/backend/game_region.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace client {

/// The realtime room service's region codes.
enum class RealtimeRegion : std::int32_t { eu, us, asia, jp, none, au, usw, sa, cae, kr, in, ru, rue };

/// The remote configuration record: one field per remote key, named exactly as the key. A new record holds
/// the defaults; absent optional fields have no default and are not handed to the configuration service.
struct RemoteConfigData {
    /// Single data-asset field overrides: key -> value text.
    struct AssetOverrides {
        std::map<std::string, std::string> data;
        /// Reads a JSON object; a repeated member keeps its last value.
        static AssetOverrides Parse(std::string_view text);
        std::string ToString() const;
    };
    struct Attribution {
        std::optional<std::string> channel;
        std::optional<std::string> feature;
        std::optional<std::string> campaign;
        static Attribution Parse(std::string_view text);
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

    /// One key of the record: its default text (none when it has no default) and the reading of a value text
    /// into the field, which throws std::invalid_argument for a text of the wrong form.
    struct Field {
        const char* name;
        std::function<std::optional<std::string>(const RemoteConfigData&)> defaultText;
        std::function<void(RemoteConfigData&, std::string_view)> parse;
    };
    /// The keys in declaration order.
    static const std::vector<Field>& Fields();
};

/// Reads a remote value text for `region`: a JSON object whose members are all region tag names is the
/// per-region form (an empty object is not); any other text is the value for every region. Throws
/// std::invalid_argument when the text cannot be read, or a per-region value lacks `region`.
void ParseFieldRegionedOrNot(RemoteConfigData& data, const RemoteConfigData::Field& field, std::string_view text,
                             GameRegion::Tag region);
/// The per-region members of `text`, or none when it is not of the per-region form.
std::optional<std::map<GameRegion::Tag, std::string>> TryParseRegionedField(std::string_view text);

} // namespace client
