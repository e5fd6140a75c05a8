/*
 * Keeps the visible list of custom rooms in step with the realtime lobby and turns clicks into
 * join and create requests. Each update on a visible screen inside the lobby takes the current
 * room list, prunes or refreshes the existing rows, then adds rows for open rooms that have none.
 * Rows and rooms are matched by room name. New rooms carry the custom-room mark that the optional
 * list filter looks for.
 */
#include "client/flow/custom_rooms/custom_games_viewer.h"

#include "client/backend/realtime_client.h"
#include "client/backend/remote_config_store.h"
#include "client/flow/custom_rooms/room_word_lists.h"
#include "client/flow/menu/menu_ui_animator.h"
#include "client/flow/rooms/room_properties.h"
#include "platform/engine/data/instantiate.h"
#include "platform/kit/log.h"

#include <algorithm>

namespace client::UI {

void LobbyRoomTemplate::Refresh(const online::RoomListing& room) {
    RoomName = room.name;
    if (engine::Text* info = Info.Get())
        info->text = kit::Format("{0} ({1}/{2})", room.name, room.players, room.maxPlayers);
}

bool CustomGamesViewer::IsCustomRoom(const online::RoomListing& room) {
    const online::PropertyValue* mark = detail::Lookup(room.properties, RoomProperties::customRoom);
    // A missing mark, or one that is not a bool, counts as not custom; checking the type first
    // keeps std::get from throwing.
    return mark && std::holds_alternative<bool>(*mark) && std::get<bool>(*mark);
}

void CustomGamesViewer::Update() {
    if (!IsScreenInstanceVisible()) return;
    const bool inLobby = RealtimeClient::InLobby();
    if (engine::Object* create = createGameButton.Get()) create->SetActive(inLobby);
    if (inLobby) UpdateRows();
}

void CustomGamesViewer::UpdateRows() {
    // This is a local copy, so filtering it below leaves the service's own list alone.
    std::vector<online::RoomListing> rooms = RealtimeClient::Current()->RoomList();
    const auto config = RemoteConfigStore::InstanceInitialized() ? RemoteConfigStore::Instance()->GetData() : nullptr;
    if (config && config->matchmakingIsDistinct)
        std::erase_if(rooms, [](const auto& room) { return !IsCustomRoom(room); });

    // Walking backwards lets a row be erased without shifting those still to be visited; an empty
    // list skips the loop.
    for (std::size_t i = roomList.size(); i-- > 0;) {
        LobbyRoomTemplate* row = roomList[i].Get();
        auto room =
            row ? std::ranges::find_if(rooms, [&](const auto& r) { return r.name == row->RoomName; }) : rooms.end();
        // A row goes when its room has vanished, been filtered out or closed; an entry whose row
        // no longer exists is dropped too.
        if (row && room != rooms.end() && room->open) {
            row->Refresh(*room);
            continue;
        }
        if (row) GetWorld().Destroy(row->GetObject());
        roomList.erase(roomList.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const LobbyRoomTemplate* original = roomTemplate.Get();
    engine::Object* parent = roomListRoot.Get();
    if (!original || !parent) return;
    for (const auto& room : rooms) {
        if (!room.open) continue;
        // Rows that survived the first pass were already refreshed there, so only rooms without a
        // row continue.
        if (std::ranges::any_of(roomList, [&](const auto& h) { return h.Get() && h.Get()->RoomName == room.name; }))
            continue;
        engine::Object& made = engine::Instantiate(original->GetObject(), parent);
        made.SetActive(true);
        auto* row = made.GetComponent<LobbyRoomTemplate>();
        if (engine::Button* join = row->Join.Get()) {
            // The handler outlives this call and `rooms` does not, so it captures its own copy of
            // the name.
            const std::string name = room.name;
            Listen(join->clicked, [this, name] { JoinRoom(name); });
        }
        // Also stores the room's name in the row, which is how the next update recognises it.
        row->Refresh(room);
        roomList.emplace_back(row);
    }
}

void CustomGamesViewer::JoinRoom(const std::string& name) {
    if (RealtimeClient::InLobby()) RealtimeClient::Current()->JoinRoom(name);
}

void CustomGamesViewer::CreateRoom() {
    if (!RealtimeClient::InLobby()) return;
    online::RoomOptions options;
    options.visible = true;
    options.maxPlayers = RoomProperties::maxPlayers;
    // IsCustomRoom reads the mark from a lobby listing, so its key is named here as well as set
    // below.
    options.lobbyProperties = {std::string(RoomProperties::customRoom)};
    options.properties = {{std::string(RoomProperties::customRoom), true}};
    RealtimeService* service = RealtimeClient::Current();
    service->CreateRoom(NewRoomName(*service), options);
}

RoomNameGenerator CustomGamesViewer::RoomNames() {
    if (auto authored = RoomNameGenerator::Authored()) return *std::move(authored);
    RoomNameGenerator names{"{0} of {1}", {}};
    const RoomWordLists* catalogue = RoomWordLists::Get();
    if (!catalogue) return names;
    // A list that is not found is left out, so the later one may land in the first slot;
    // NewRoomName therefore requires exactly two lists.
    for (const char* list : {"room_name_places", "room_name_things"})
        if (const std::vector<std::string>* words = catalogue->WordList(list)) names.lists.push_back(*words);
    return names;
}

std::string CustomGamesViewer::NewRoomName(const RealtimeService& service) {
    const RoomNameGenerator names = RoomNames();
    // Authored generators must pass this check too; any other number of lists, or an empty one,
    // falls back to the owner's name.
    const bool complete = names.lists.size() == 2 && !names.lists[0].empty() && !names.lists[1].empty();
    if (complete) return names.GetRoomName(GetWorld().GetRandom());
    // Without the word lists the room is named for its owner.
    const std::string owner = service.Nickname().empty() ? "Skirl" : service.Nickname();
    return kit::Format("{0}'s room {1}", owner, GetWorld().GetRandom().Range(100, 1000));
}

void CustomGamesViewer::Cancel() {
    if (MenuUIAnimator* menu = MenuUIAnimator::Instance()) menu->SetViewCustomGames(false);
}

} // namespace client::UI
