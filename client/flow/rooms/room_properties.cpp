/*
 * Reads and writes typed entries in the property tables that the realtime client holds for its
 * room and players. Room getters go through TryGet, which takes a fresh snapshot from CurrentRoom
 * and searches it with Lookup; player getters search the table of the member passed in. Both
 * setters compare with the held value before sending: the room setter sends a full table, the
 * player setter a single entry.
 */
#include "client/flow/rooms/room_properties.h"

#include "client/backend/realtime_client.h"

#include <algorithm>
#include <stdexcept>

namespace client {

namespace detail {

// The result points into `table`, so it is valid only while that table lives and the entry stays
// in it. Null means the key is absent.
const online::PropertyValue* Lookup(const online::PropertyTable& table, std::string_view key) {
    auto found = table.find(std::string(key));
    return found == table.end() ? nullptr : &found->second;
}

// Returns a copy of the room state. A missing client and a missing room end in the same exception,
// so callers need no check of their own.
online::RoomState CurrentRoom() {
    RealtimeService* service = RealtimeClient::Current();
    auto room = service ? service->Room() : std::nullopt;
    if (!room) throw std::logic_error("The realtime client is in no room");
    return *room;
}

} // namespace detail

void RoomProperties::Set(std::string_view key, const online::PropertyValue& value) {
    online::PropertyTable table = detail::CurrentRoom().properties;
    const online::PropertyValue* held = detail::Lookup(table, key);
    // Equality covers the type as well as the content, so a held integer 1 does not count as true.
    // The test must come before the assignment below, which overwrites the value that `held`
    // points to.
    if (held && *held == value) return;
    table[std::string(key)] = value;
    // The pointer is used unchecked because CurrentRoom above has already thrown if there was no
    // client.
    RealtimeClient::Current()->SetRoomProperties(table);
}

std::optional<RoomCatalogue::Map> RoomProperties::GetMap() {
    std::string scene;
    if (!TryGet(map, scene)) return std::nullopt;
    const RoomCatalogue::Map* found = RoomCatalogue::Current().MapByScene(scene);
    if (!found) throw std::runtime_error("No map has the scene " + scene);
    return *found;
}

std::optional<std::string> RoomProperties::GetMode() {
    std::string guid;
    if (!TryGet(mode, guid)) return std::nullopt;
    return guid;
}

// A stored 0 comes back as 0; none means that no 32-bit integer is held.
std::optional<std::int32_t> RoomProperties::GetBotCount() {
    std::int32_t count = 0;
    if (!TryGet(botcount, count)) return std::nullopt;
    return count;
}

std::optional<RoomCatalogue::Kit> RoomProperties::GetCharacterList() {
    std::string kitName;
    if (!TryGet(characterList, kitName)) return std::nullopt;
    const RoomCatalogue::Kit* kit = RoomCatalogue::Current().KitByName(kitName);
    if (!kit) return std::nullopt;
    return *kit;
}

void RoomProperties::SetCharacterList(const RoomCatalogue::Kit& kit) {
    Set(characterList, kit.name);
}

bool RoomProperties::GetPreGame() {
    bool value = false;
    // The result can be ignored because TryGet resets `value` to false on a miss.
    TryGet(pregame, value);
    return value;
}

void RoomProperties::SetPreGame(bool value) {
    Set(pregame, value);
}

bool RoomProperties::GetInCustomRoom() {
    bool value = false;
    TryGet(customRoom, value);
    return value;
}

bool RoomProperties::EveryoneIsReady() {
    const online::RoomState room = detail::CurrentRoom();
    // One snapshot serves the whole test. A member without "READY" counts as not ready, and an
    // empty player list passes.
    return std::ranges::all_of(room.players,
                               [](const online::RoomPlayer& p) { return RoomPlayerProperties::Ready(p); });
}

void RoomPlayerProperties::Set(std::string_view key, const online::PropertyValue& value) {
    RealtimeService* service = RealtimeClient::Current();
    if (!service) throw std::logic_error("There is no realtime client");
    const online::PropertyTable table = service->PlayerProperties();
    const online::PropertyValue* held = detail::Lookup(table, key);
    if (held && *held == value) return;
    service->SetPlayerProperties({{std::string(key), value}});
}

bool RoomPlayerProperties::Ready(const online::RoomPlayer& player) {
    bool value = false;
    TryGet(player, ready, value);
    return value;
}

std::optional<std::int32_t> RoomPlayerProperties::Team(const online::RoomPlayer& player) {
    std::int32_t value = 0;
    if (!TryGet(player, team, value)) return std::nullopt;
    return value;
}

std::optional<std::string> RoomPlayerProperties::Character(const online::RoomPlayer& player) {
    std::string value;
    if (!TryGet(player, character, value)) return std::nullopt;
    return value;
}

std::optional<std::string> RoomPlayerProperties::LocalCharacter() {
    RealtimeService* service = RealtimeClient::Current();
    if (!service) return std::nullopt;
    // Team, Ready and Character take a RoomPlayer, so the local table is wrapped in a temporary
    // one. This needs a client but no room.
    online::RoomPlayer self;
    self.properties = service->PlayerProperties();
    return Character(self);
}

bool RoomPlayerProperties::LocalReady() {
    RealtimeService* service = RealtimeClient::Current();
    if (!service) return false;
    online::RoomPlayer self;
    self.properties = service->PlayerProperties();
    return Ready(self);
}

} // namespace client
