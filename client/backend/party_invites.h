#pragma once

#include "client/foundation/singleton.h"
#include "platform/kit/events/handler_list.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>

namespace client {

/// The overlay that shows one party invitation at a time.
class PartyInviteOverlay {
public:
    virtual ~PartyInviteOverlay() = default;
    virtual bool IsVisible() const = 0;
    virtual void Display(const std::optional<std::string>& partyId, const std::optional<std::string>& senderId) = 0;
};

/// Queues the party invitations that arrive and hands them to the overlay one at a time, oldest first.
class PartyInviteSingleton : public PersistentSingleton<PartyInviteSingleton> {
public:
    struct PartyInvite {
        std::optional<std::string> partyId;
        std::optional<std::string> senderId;
    };

    /// The overlay's screen instance, or null when there is none.
    std::function<PartyInviteOverlay*()> overlay = [] { return nullptr; };

    void OnPartyInvite(const std::optional<std::string>& partyId, const std::optional<std::string>& senderId);
    /// Shows the oldest invitation unless the overlay is missing or already showing one.
    void ShowNextInvite();
    const std::deque<PartyInvite>& Invites() const { return invites_; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::deque<PartyInvite> invites_;
    kit::Subscription subscription_;
};

} // namespace client
