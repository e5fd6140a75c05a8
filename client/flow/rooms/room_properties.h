#pragma once

#include "client/flow/rooms/room_catalogue.h"
#include "platform/online/room_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace client {

/// The room's shared match set-up, the only code that names the room keys. Every operation works on the room the
/// realtime client is in and throws std::logic_error outside one. A value of another form reads as missing.
struct RoomProperties {
    static constexpr std::uint8_t maxPlayers = 12; ///< Places of a custom room.

    static constexpr std::string_view name = "NAME";
    static constexpr std::string_view map = "MAP";   ///< Text: the map's scene name.
    static constexpr std::string_view mode = "MODE"; ///< Text: the GUID of the mode's rules.
    static constexpr std::string_view botcount = "BOTCOUNT";
    static constexpr std::string_view timeSpentWaiting = "TIMESPENTWAITING";
    static constexpr std::string_view seed = "SEED";
    static constexpr std::string_view characterList = "CHARACTERLIST"; ///< Text: the bots' hero kit.
    static constexpr std::string_view pregame = "PREGAME";
    static constexpr std::string_view customRoom = "CUSTOMROOM";

    /// True and the value when the room holds `key` with a value of form T; else false and T's default.
    template <class T>
    static bool TryGet(std::string_view key, T& value);
    /// Stores `value` and sends the whole table; an equal value sends nothing.
    static void Set(std::string_view key, const online::PropertyValue& value);

    /// The map asset named by "MAP"; none when missing. Throws std::runtime_error for a scene no map has.
    static std::optional<RoomCatalogue::Map> GetMap();
    /// The "MODE" text as a rules GUID (no lookup), or none.
    static std::optional<std::string> GetMode();
    static std::optional<std::int32_t> GetBotCount();
    /// The hero kit named by "CHARACTERLIST"; none when missing or unknown.
    static std::optional<RoomCatalogue::Kit> GetCharacterList();
    static void SetCharacterList(const RoomCatalogue::Kit& kit);
    static bool GetPreGame();
    static void SetPreGame(bool value);
    static bool GetInCustomRoom();
    /// Every member of the room has "READY" true.
    static bool EveryoneIsReady();
};

/// A room member's own properties: hero, team and readiness. Getters read any member; setters write the local
/// player's table, which the realtime client keeps also outside a room and sends on joining.
struct RoomPlayerProperties {
    static constexpr std::string_view ready = "READY";
    static constexpr std::string_view character = "CHARACTER"; ///< Text: the GUID of the hero's asset.
    static constexpr std::string_view team = "TEAM";

    template <class T>
    static bool TryGet(const online::RoomPlayer& player, std::string_view key, T& value);
    /// Stores `value` in the local player's table and sends it; an equal value sends nothing.
    static void Set(std::string_view key, const online::PropertyValue& value);

    static bool Ready(const online::RoomPlayer& player);
    static void SetReady(bool value) { Set(ready, value); }
    static std::optional<std::int32_t> Team(const online::RoomPlayer& player);
    static void SetTeam(std::int32_t value) { Set(team, value); }
    static std::optional<std::string> Character(const online::RoomPlayer& player);
    /// The hero GUID the local player wrote, or none.
    static std::optional<std::string> LocalCharacter();
    static void SetCharacter(const std::string& heroGuid) { Set(character, heroGuid); }
    /// Whether the local player's "READY" is true.
    static bool LocalReady();
};

namespace detail {
const online::PropertyValue* Lookup(const online::PropertyTable& table, std::string_view key);
online::RoomState CurrentRoom();
} // namespace detail

template <class T>
bool RoomProperties::TryGet(std::string_view key, T& value) {
    const online::RoomState room = detail::CurrentRoom();
    const online::PropertyValue* found = detail::Lookup(room.properties, key);
    if (found && std::holds_alternative<T>(*found)) {
        value = std::get<T>(*found);
        return true;
    }
    value = T{};
    return false;
}

template <class T>
bool RoomPlayerProperties::TryGet(const online::RoomPlayer& player, std::string_view key, T& value) {
    const online::PropertyValue* found = detail::Lookup(player.properties, key);
    if (found && std::holds_alternative<T>(*found)) {
        value = std::get<T>(*found);
        return true;
    }
    value = T{};
    return false;
}

} // namespace client
