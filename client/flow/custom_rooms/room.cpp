/*
 * Runs the screen inside a custom room, with the room's shared properties as the common state.
 * Showing the screen fills the dropdowns and preselects what the room already holds; from then on
 * every update by the master writes the dropdown and stepper choices back, while other members
 * copy the room's values into texts. The member list is rebuilt in the same update, after the bot
 * count is settled. Starting sets the pre-game mark, which hiding the screen later reads to report
 * how the lobby session ended.
 */
#include "client/flow/custom_rooms/room.h"

#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/rooms/room_catalogue.h"
#include "client/flow/rooms/room_properties.h"
#include "client/foundation/player_events.h"
#include "platform/kit/log.h"

#include <algorithm>
#include <cctype>

namespace client::UI {

namespace {

/// Shows `shown` in `list` and selects the entry whose key is `wanted` (the first when none is).
void SelectNamed(engine::Dropdown& list, const std::vector<std::string>& keys, const std::vector<std::string>& shown,
                 const std::string& wanted) {
    list.options = shown;
    auto found = std::ranges::find(keys, wanted);
    // `shown` and `keys` run in parallel, so a key's position is also its entry's index. An empty
    // list gets 0 as well, which Selected turns into an empty key.
    list.selected = found == keys.end() ? 0 : static_cast<int>(found - keys.begin());
}

/// The key of the selected entry; empty when nothing is selected.
std::string Selected(const engine::Dropdown* list, const std::vector<std::string>& keys) {
    if (!list || list->selected < 0 || list->selected >= static_cast<int>(keys.size())) return {};
    return keys[static_cast<std::size_t>(list->selected)];
}

/// A kit's resource name as players read it: "AllHeroes" is "All heroes".
std::string KitDisplayName(const std::string& name) {
    std::string shown;
    for (const char c : name) {
        // The cast matters: passing a negative char to std::isupper is undefined.
        const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
        // The first letter keeps its case and each later capital starts a new lowercase word, so
        // "ABTest" becomes "A b test".
        if (upper && !shown.empty()) {
            shown += ' ';
            shown += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        shown += c;
    }
    return shown;
}

} // namespace

// Fills the rows with members first and bots after them, then replaces the last name by a summary
// if anyone was left out. With 3 rows, 2 members and 4 bots the draft is both members and "Bot 1",
// and the result is both members and "+ 4 bots".
std::vector<std::string> RoomRowNames(std::size_t rows, const std::vector<RoomMemberRow>& members, int bots) {
    std::vector<std::string> names;
    for (const auto& member : members) {
        if (names.size() == rows) break;
        names.push_back(member.nickname + (member.local ? " (You)" : "") + (member.master ? " (Room Owner)" : ""));
    }
    for (int bot = 1; bot <= bots && names.size() < rows; ++bot) names.push_back(kit::Format("Bot {0}", bot));
    const std::size_t humanRows = std::min(rows, members.size());
    const std::size_t botRows = names.size() - humanRows;
    // A negative `bots` counts as zero; cast directly to an unsigned size it would become huge.
    const bool allShown = humanRows == members.size() && botRows == static_cast<std::size_t>(std::max(bots, 0));
    // Past this point the rows are full and at least one exists, which `names.back()` below relies
    // on.
    if (allShown || rows == 0) return names;
    // The summary takes over the last row, so whoever stood there is counted as hidden too: a
    // member if members fill all rows, else a bot. With 3 rows, 5 members and 2 bots this gives 5
    // - 3 + 1 = 3 players and 2 bots, shown as "+ 3 players,2 bots".
    const std::size_t hiddenHumans = members.size() - humanRows + (members.size() >= rows ? 1 : 0);
    const std::size_t hiddenBots =
        static_cast<std::size_t>(std::max(bots, 0)) - botRows + (members.size() < rows ? 1 : 0);
    std::vector<std::string> parts;
    if (hiddenHumans > 0)
        parts.push_back(kit::Format("{0} {1}", hiddenHumans, hiddenHumans == 1 ? "player" : "players"));
    if (hiddenBots > 0) parts.push_back(kit::Format("{0} {1}", hiddenBots, hiddenBots == 1 ? "bot" : "bots"));
    std::string summary;
    for (const auto& part : parts) summary += (summary.empty() ? "" : ",") + part;
    names.back() = "+ " + summary;
    return names;
}

void Room::Start() {
    players.clear();
    // The number of rows found here decides how many names UpdatePlayerList can show.
    for (RoomPlayer* row : GetObject().GetComponentsInChildren<RoomPlayer>(true)) players.emplace_back(row);
}

void Room::OnShowScreen(bool first) {
    static_cast<void>(first);
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->lobbySession.StartSession(true);
    if (!RealtimeClient::InRoom()) return;
    if (client::Botcount* stepper = Botcount.Get()) {
        if (const auto count = RoomProperties::GetBotCount())
            stepper->SetCount(*count);
        else
            stepper->Reset();
    }
    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    if (engine::Dropdown* list = MapSelect.Get()) {
        mapKeys_.clear();
        std::vector<std::string> shown;
        for (const auto& scene : catalogue.roomMaps) {
            const RoomCatalogue::Map* map = catalogue.MapByScene(scene);
            mapKeys_.push_back(scene);
            shown.push_back(map && !map->name.empty() ? map->name : scene);
        }
        // The room's own value is preselected because a master's next update writes the selection
        // back. If the room has no listed map, the first entry is selected and becomes the room's
        // map that way.
        std::string current;
        RoomProperties::TryGet(RoomProperties::map, current);
        SelectNamed(*list, mapKeys_, shown, current);
    }
    if (engine::Dropdown* list = ModeSelect.Get()) {
        modeKeys_ = catalogue.roomModes;
        std::vector<std::string> shown;
        for (const auto& name : modeKeys_) {
            const RoomCatalogue::Mode* mode = catalogue.ModeByName(name);
            shown.push_back(mode && !mode->displayName.empty() ? mode->displayName : name);
        }
        const auto guid = RoomProperties::GetMode();
        // The room stores a mode by guid, while the dropdown's keys are mode names.
        const RoomCatalogue::Mode* mode = guid ? catalogue.ModeByGuid(*guid) : nullptr;
        SelectNamed(*list, modeKeys_, shown, mode ? mode->name : "");
    }
    if (engine::Dropdown* list = CharacterSelect.Get()) {
        kitKeys_.clear();
        std::vector<std::string> shown;
        for (const auto& kit : catalogue.kits) {
            kitKeys_.push_back(kit.name);
            shown.push_back(KitDisplayName(kit.name));
        }
        const auto kit = RoomProperties::GetCharacterList();
        SelectNamed(*list, kitKeys_, shown, kit ? kit->name : "");
    }
}

void Room::OnHideScreen(bool first) {
    if (first) return;
    // Counts as started only if the player is still in the room and its pre-game mark is set;
    // after leaving, it is false.
    const bool started = RealtimeClient::InRoom() && RoomProperties::GetPreGame();
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->lobbySession.EndSession(started);
}

void Room::Update() {
    if (!IsScreenInstanceVisible() || !RealtimeClient::InRoom()) return;
    const auto current = RealtimeClient::Current()->Room();
    if (!current) return;
    const online::RoomState& room = *current;
    const bool master = room.IsMaster();
    // Mastership is checked on every update, so the controls and texts swap as soon as the master
    // changes.
    for (const engine::Handle<engine::Dropdown>& list : {MapSelect, ModeSelect, CharacterSelect})
        if (engine::Dropdown* dropdown = list.Get()) dropdown->GetObject().SetActive(master);
    if (engine::Object* start = StartButton.Get()) start->SetActive(master);
    for (const engine::Handle<engine::Text>& text : {MapDisplay, ModeDisplay, characterListDisplay})
        if (engine::Text* label = text.Get()) label->GetObject().SetActive(!master);

    const RoomCatalogue& catalogue = RoomCatalogue::Current();
    if (engine::Text* label = RoomNameDisplay.Get()) label->text = room.name;
    std::string scene;
    RoomProperties::TryGet(RoomProperties::map, scene);
    if (engine::Text* label = MapDisplay.Get()) {
        const RoomCatalogue::Map* map = catalogue.MapByScene(scene);
        label->text = map && !map->name.empty() ? map->name : scene;
    }
    if (const auto guid = RoomProperties::GetMode())
        if (const RoomCatalogue::Mode* mode = catalogue.ModeByGuid(*guid))
            if (engine::Text* label = ModeDisplay.Get())
                label->text = mode->displayName.empty() ? mode->name : mode->displayName;
    if (const auto kit = RoomProperties::GetCharacterList())
        if (engine::Text* label = characterListDisplay.Get()) label->text = KitDisplayName(kit->name);

    client::Botcount* stepper = Botcount.Get();
    const auto members = static_cast<std::int32_t>(room.players.size());
    // Bots may take only the places members leave free. The limit is set before any count below,
    // so those counts are clamped against the current membership.
    if (stepper) stepper->SetMax(RoomProperties::maxPlayers - members);
    if (master && stepper) {
        stepper->GetObject().SetActive(true);
        const std::string mapName = Selected(MapSelect.Get(), mapKeys_);
        const RoomCatalogue::Mode* mode = catalogue.ModeByName(Selected(ModeSelect.Get(), modeKeys_));
        const RoomCatalogue::Kit* kit = catalogue.KitByName(Selected(CharacterSelect.Get(), kitKeys_));
        // A choice the catalogue cannot resolve is not written, and the room keeps its previous
        // value.
        if (catalogue.MapByScene(mapName)) RoomProperties::Set(RoomProperties::map, mapName);
        if (mode) RoomProperties::Set(RoomProperties::mode, mode->guid);
        if (kit) RoomProperties::SetCharacterList(*kit);
        if (mode) stepper->SetMin(mode->minBots);
        // Until someone steps the count by hand, bots fill the room up to the configured number.
        // With a target of 6 and 4 members that is 2 bots, dropping to 1 when a fifth joins; 8
        // members give -2, which SetCount raises to the minimum.
        if (!stepper->HasBeenManuallyChanged() && RemoteConfigStore::InstanceInitialized())
            stepper->SetCount(RemoteConfigStore::Instance()->GetData()->fillRoomsWithBotsUntilThisManyPlayers -
                              members);
        RoomProperties::Set(RoomProperties::botcount, stepper->Count());
    } else if (stepper) {
        stepper->GetObject().SetActive(false);
        std::int32_t count = 0;
        TryGetRoomProperty(RoomProperties::botcount, count);
        // The hidden stepper still carries the count because UpdatePlayerList reads the number of
        // bots from it. SetCount does not mark a manual change, so a member who later becomes
        // master starts with the automatic fill unless the stepper was used before.
        stepper->SetCount(count);
    }
    UpdatePlayerList(room);
}

void Room::UpdatePlayerList(const online::RoomState& room) {
    std::vector<RoomMemberRow> members;
    members.reserve(room.players.size());
    for (const auto& player : room.players)
        members.push_back({player.nickname, player.actor == room.localActor, player.actor == room.masterActor});
    const client::Botcount* stepper = Botcount.Get();
    const auto names = RoomRowNames(players.size(), members, stepper ? stepper->Count() : 0);
    for (std::size_t i = 0; i < players.size(); ++i) {
        RoomPlayer* row = players[i].Get();
        if (!row) continue;
        // Rows beyond the returned names are switched off, and come back once there are names for
        // them.
        row->GetObject().SetActive(i < names.size());
        if (i < names.size())
            if (engine::Text* label = row->Name.Get()) label->text = names[i];
    }
}

void Room::OnStartClicked() {
    if (!RealtimeClient::IsMasterClient()) return;
    // The mark is a property of the shared room, and OnHideScreen reads it to tell a start from a
    // departure.
    RoomProperties::SetPreGame(true);
    // The custom-games list shows only open rooms, so closing also concerns who can still find
    // this one.
    if (CloseRoomOnStart) RealtimeClient::Current()->CloseRoom();
}

void Room::OnLeaveClicked() {
    if (RealtimeService* service = RealtimeClient::Current()) service->LeaveRoom();
}

} // namespace client::UI
