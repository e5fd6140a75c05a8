/*
 * Turns verified ability-state events into analytics events while the component is enabled. The
 * handler resolves the event's two asset ids and leaves both the choice and the payload to
 * AbilityUsed, which is static and reads no component state, so it can be called without a hub or
 * a simulation event.
 */
#include "client/services/analytics/analytics_event_listener.h"

#include "client/assets/asset_db.h"
#include "client/assets/hero_client_data.h"
#include "sim/state/events.h"

namespace client {

std::optional<PlayerEventProperties>
AnalyticsEventListener::AbilityUsed(bool verified, const std::string* analyticsEventName, const std::string* mindName) {
    if (!verified || !analyticsEventName || analyticsEventName->empty() || !mindName || *mindName != playerMind)
        return std::nullopt;
    PlayerEventProperties properties;
    properties.AddProperty("Ability", *analyticsEventName);
    properties.AddProperty("Mind", *mindName);
    return properties;
}

void AnalyticsEventListener::OnEnable() {
    subscription_ = sim::EventAbilityEnteredState::OnRaised.Subscribe(
        [this](const sim::EventAbilityEnteredState& event) { OnAbilityEnteredState(event); });
}

void AnalyticsEventListener::OnDisable() {
    subscription_.Reset();
}

void AnalyticsEventListener::OnAbilityEnteredState(const sim::EventAbilityEnteredState& event) {
    if (!event.Verified()) return;
    const auto* state = AssetDB::FindAsset<AbilityActiveStateAsset>(event.state()._id);
    const AssetBase* mind = AssetDB::FindAsset(event.Mind()._id);
    // Both pointers are dereferenced in the call below, so the null checks must come first; an id
    // that does not resolve to an asset drops the event.
    if (!state || !mind || !HubExists()) return;
    if (auto properties = AbilityUsed(true, &state->analyticsEventName, &mind->Name()))
        send("ability_used", *properties);
}

} // namespace client
