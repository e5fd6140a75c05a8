/*
 * Opens addresses through the world's opener: the chat server's comes from the remote
 * configuration, a web link's from its own field.
 */
#include "client/services/social/link_buttons.h"

#include "client/backend/remote_config_store.h"
#include "client/flow/lobby/lobby.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

namespace client {

namespace {

std::string ChatServerLink() {
    if (!RemoteConfigStore::InstanceInitialized()) return {};
    return RemoteConfigStore::Instance()->GetData()->chatServerLink.value_or("");
}

} // namespace

void ChatServerButton::Update() {
    if (!UI::Lobby::IsScreenVisible() || !RemoteConfigStore::InstanceInitialized()) return;
    GetObject().SetActive(!ChatServerLink().empty());
}

void ChatServerButton::Pressed() {
    // Without an analytics hub only the event is skipped; the address is opened either way.
    if (HubExists()) send("chat_server_button", {});
    GetWorld().OpenAddress(ChatServerLink());
}

void Weblink::Open() {
    GetWorld().OpenAddress(where);
}

} // namespace client
