/*
 * Sends the shown and hidden events through one path, reading the scene's name at that moment;
 * without a hub it returns before touching the scene.
 */
#include "client/services/analytics/settings_analytics.h"

#include "platform/engine/scene/object.h"
#include "platform/engine/scene/scene.h"

namespace client {

void SettingsAnalytics::Report(const char* eventName) {
    if (!HubExists()) return;
    PlayerEventProperties properties;
    properties.AddProperty("in_game", GetObject().GetScene().Name() != "Menu");
    send(eventName, properties);
}

} // namespace client
