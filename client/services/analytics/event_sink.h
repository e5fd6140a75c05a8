#pragma once

#include "client/foundation/player_event_properties.h"

#include <functional>
#include <string>

namespace client {

/// Where the engagement components send their analytics events: the hub by default, a recorder in tests.
using EventSink = std::function<void(const std::string& eventName, const PlayerEventProperties& properties)>;

/// Sends to the analytics hub when it exists; drops the event otherwise.
EventSink HubEventSink();
/// Whether the analytics hub exists.
bool HubExists();
/// Whether the backend has logged in and loaded.
bool BackendReady();

} // namespace client
