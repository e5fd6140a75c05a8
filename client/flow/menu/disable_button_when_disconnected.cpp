/*
 * Copies the realtime connection state onto the button at each check, overwriting whatever other
 * code set in between.
 */
#include "client/flow/menu/disable_button_when_disconnected.h"

#include "client/backend/realtime_client.h"

namespace client::UI {

void DisableButtonWhenDisconnected::Apply() {
    // Looked up again while the handle is empty, so a button added later is still picked up.
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* own = button.Get())
        own->SetInteractable(RealtimeClient::State() == RealtimeService::State::Connected);
}

} // namespace client::UI
