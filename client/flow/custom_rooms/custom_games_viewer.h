#pragma once

#include "client/assets/name_generators.h"
#include "client/backend/realtime_client.h"
#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/text.h"
#include "platform/online/room_client.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client::UI {

/// One row of the custom-games list.
class LobbyRoomTemplate : public engine::Component {
public:
    std::string RoomName;
    engine::Handle<engine::Text> Info;
    engine::Handle<engine::Button> Join;
    BOOST_DESCRIBE_CLASS(LobbyRoomTemplate, (), (RoomName, Info, Join), (), ())

    /// Shows the room's name and how full it is.
    void Refresh(const online::RoomListing& room);
};

/// The open custom rooms of the realtime lobby: join one, or create a new visible room of 12 places.
class CustomGamesViewer : public Screen<CustomGamesViewer> {
public:
    engine::Handle<engine::Object> createGameButton;
    engine::Handle<engine::Object> roomListRoot;
    engine::Handle<LobbyRoomTemplate> roomTemplate;
    BOOST_DESCRIBE_CLASS(CustomGamesViewer, (Screen<CustomGamesViewer>),
                         (createGameButton, roomListRoot, roomTemplate, CreateRoom, Cancel), (), ())

    std::vector<engine::Handle<LobbyRoomTemplate>> roomList;

    void CreateRoom();
    void JoinRoom(const std::string& name);
    void Cancel();
    static bool IsCustomRoom(const online::RoomListing& room);
    /// The generator of new rooms' names: "<place> of <thing>" from the catalogue's room word lists (none when the
    /// catalogue is missing).
    static RoomNameGenerator RoomNames();

protected:
    void Update() override;

private:
    std::string NewRoomName(const RealtimeService& service);
    void UpdateRows();
};

} // namespace client::UI

namespace client {
class CustomGamesViewerBehavior : public MenuScreenBehavior<UI::CustomGamesViewer> {};
} // namespace client
