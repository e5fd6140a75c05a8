#include "client/flow/menu/disable_button_when_disconnected.h"

#include <utility>

namespace client::UI {

namespace {

std::function<bool()>& LobbyCheck() {
    static std::function<bool()> check;
    return check;
}

} // namespace

void DisableButtonWhenDisconnected::SetLobbyCheck(std::function<bool()> inLobby) {
    LobbyCheck() = std::move(inLobby);
}

void DisableButtonWhenDisconnected::Apply() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* own = button.Get()) own->SetInteractable(LobbyCheck() && LobbyCheck()());
}

} // namespace client::UI
