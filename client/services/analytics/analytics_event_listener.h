#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"
#include "platform/kit/events/handler_list.h"

#include <optional>
#include <string>

namespace sim {
class EventAbilityEnteredState;
}

namespace client {

/// Reports each ability a human player uses: an "ability_used" event, with the ability's analytics name and
/// the mind's asset name, whenever a verified frame enters an active ability state that names one. Every peer
/// reports the abilities of every human player of its match.
class AnalyticsEventListener : public engine::Component {
public:
    /// The name of the mind asset that drives human players.
    static constexpr const char* playerMind = "PlayerMind";

    EventSink send = HubEventSink();

    void OnAbilityEnteredState(const sim::EventAbilityEnteredState& event);

    /// The event's properties for a state named `analyticsEventName` entered by mind `mindName`, or none when it
    /// is not reported: no name, or a mind that is not a human's.
    static std::optional<PlayerEventProperties> AbilityUsed(bool verified, const std::string* analyticsEventName,
                                                            const std::string* mindName);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    kit::Subscription subscription_;
};

} // namespace client
