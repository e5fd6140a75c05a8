#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"

namespace client {

/// Reports when the settings screen is shown and hidden, and whether that happened during a match (any scene
/// but "Menu").
class SettingsAnalytics : public engine::Component {
public:
    EventSink send = HubEventSink();

protected:
    void OnEnable() override { Report("settings_screen_shown"); }
    void OnDisable() override { Report("settings_screen_hidden"); }

private:
    void Report(const char* eventName);
};

} // namespace client
