#pragma once

#include "client/flow/menu/menu_screen_behavior.h"
#include "client/flow/menu/screen.h"
#include "client/flow/rooms/room_properties.h"
#include "client/modes/room/botcount.h"
#include "platform/engine/widgets/dropdown.h"
#include "platform/engine/widgets/text.h"
#include "platform/online/room_client.h"

#include <boost/describe.hpp>

#include <string>
#include <vector>

namespace client::UI {

/// One member row of the room screen.
class RoomPlayer : public engine::Component {
public:
    engine::Handle<engine::Text> Name;
    BOOST_DESCRIBE_CLASS(RoomPlayer, (), (Name), (), ())
};

/// A room member as the rows show it.
struct RoomMemberRow {
    std::string nickname;
    bool local = false;
    bool master = false;
};

/// The names of `rows` rows for the members, then the bots; when some get no row, the last row sums them up.
/// Rows past the used ones are absent from the result.
std::vector<std::string> RoomRowNames(std::size_t rows, const std::vector<RoomMemberRow>& members, int bots);

/// Inside a custom room: the master chooses map, mode, the bots' hero kit and the number of bots and writes them
/// into the room every frame; the others see them as texts. Lists members and bots, and starts the pre-game.
class Room : public Screen<Room> {
public:
    engine::Handle<engine::Text> RoomNameDisplay;
    engine::Handle<client::Botcount> Botcount;
    engine::Handle<engine::Object> StartButton;
    engine::Handle<engine::Dropdown> CharacterSelect;
    engine::Handle<engine::Dropdown> MapSelect;
    engine::Handle<engine::Dropdown> ModeSelect;
    engine::Handle<engine::Text> characterListDisplay;
    engine::Handle<engine::Text> MapDisplay;
    engine::Handle<engine::Text> ModeDisplay;
    bool CloseRoomOnStart = true;
    BOOST_DESCRIBE_CLASS(Room, (Screen<Room>),
                         (RoomNameDisplay, Botcount, StartButton, CharacterSelect, MapSelect, ModeSelect,
                          characterListDisplay, MapDisplay, ModeDisplay, CloseRoomOnStart, OnLeaveClicked,
                          OnStartClicked),
                         (), ())

    std::vector<engine::Handle<RoomPlayer>> players;

    void OnShowScreen(bool first) override;
    void OnHideScreen(bool first) override;
    void OnLeaveClicked();
    void OnStartClicked();
    /// True and the value when the current room holds `key` with a value of form T.
    template <class T>
    static bool TryGetRoomProperty(std::string_view key, T& value) {
        return RoomProperties::TryGet(key, value);
    }

protected:
    void Start() override;
    void Update() override;

private:
    void UpdatePlayerList(const online::RoomState& room);

    /// What each offered map, mode and kit is called in the room, in the order of their lists' texts.
    std::vector<std::string> mapKeys_, modeKeys_, kitKeys_;
};

} // namespace client::UI

namespace client {
class RoomBehavior : public MenuScreenBehavior<UI::Room> {};
} // namespace client
