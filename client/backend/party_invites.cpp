/*
 * Collects party invitations from the backend's event in a queue and passes them on to the
 * overlay. Start subscribes, OnPartyInvite appends at the back, and a call of ShowNextInvite takes
 * at most one from the front.
 */
#include "client/backend/party_invites.h"

#include "client/backend/backend_singleton.h"
#include "platform/engine/platform/logger.h"

namespace client {

void PartyInviteSingleton::Start() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) {
        engine::Logger::Error("Party invite singleton requires backend.");
        return;
    }
    // The handler captures `this`, so the subscription is kept as a member for OnDisable to end.
    subscription_ = backend->partyInviteReceived.Subscribe(
        [this](const std::optional<std::string>& party, const std::optional<std::string>& sender) {
            OnPartyInvite(party, sender);
        });
}

void PartyInviteSingleton::OnDisable() {
    if (BackendSingleton::InstanceInitialized()) subscription_.Reset();
}

void PartyInviteSingleton::OnPartyInvite(const std::optional<std::string>& partyId,
                                         const std::optional<std::string>& senderId) {
    engine::Logger::Info("Enqueuing a party invite from " + senderId.value_or("") + " for party " +
                         partyId.value_or("") + ".");
    // Missing ids stay missing in the queue; the empty texts above serve the log only.
    invites_.push_back({partyId, senderId});
}

void PartyInviteSingleton::ShowNextInvite() {
    if (invites_.empty()) return;
    PartyInviteOverlay* shown = overlay();
    if (!shown) {
        engine::Logger::Warn("There is no invite overlay, we cannot show the next invite.");
        return;
    }
    if (shown->IsVisible()) return;
    // Copied because pop_front destroys the front element. The checks above come first, so an
    // invitation that cannot be shown yet stays queued.
    const PartyInvite next = invites_.front();
    invites_.pop_front();
    shown->Display(next.partyId, next.senderId);
}

} // namespace client
