/*
 * Looks the analytics hub up anew on each send, so a sink made before the hub exists starts
 * delivering once it does and never keeps a stale pointer.
 */
#include "client/services/analytics/event_sink.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"

namespace client {

EventSink HubEventSink() {
    return [](const std::string& eventName, const PlayerEventProperties& properties) {
        if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(eventName, properties);
    };
}

bool HubExists() {
    return PlayerEvents::InstanceExists();
}

bool BackendReady() {
    return BackendSingleton::InstanceInitialized();
}

} // namespace client
