#pragma once

#include "client/backend/backend_types.h"
#include "client/backend/party_invites.h"
#include "client/flow/menu/screen.h"
#include "client/meta/social/friends_list.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/tasks/task.h"
#include "platform/engine/widgets/text.h"

#include <boost/describe.hpp>

#include <map>
#include <optional>
#include <string>

namespace client::UI {

/// Explains why joining a party failed, one fixed message per failure.
class JoinPartyFailedOverlay : public engine::Component {
public:
    engine::Handle<engine::Text> joinPartyText;
    BOOST_DESCRIBE_CLASS(JoinPartyFailedOverlay, (), (joinPartyText, HideDialogue), (), ())

    static constexpr const char* defaultErrorMessage = "Couldn't join the party - unknown error";
    /// The message of each failure that has one of its own.
    static const std::map<JoinPartyResult, std::string> joinPartyErrorCodes;
    /// The message of `code`: its own, or the default one.
    static std::string MessageFor(JoinPartyResult code);
    static std::string CodeName(JoinPartyResult code);

    engine::Task<> ShowDialogue(JoinPartyResult code, std::string senderId);
    void HideDialogue() { GetObject().SetActive(false); }
};

/// Shows the party invitations one at a time, oldest first: who invites, accept or decline. A failed join
/// declines the invitation and says why. Each answer belongs to the invitation it was given for.
class PartyInviteOverlay : public Screen<PartyInviteOverlay>, public client::PartyInviteOverlay {
public:
    engine::Handle<engine::Text> senderName;
    engine::Handle<FriendEntry> friendEntry; ///< The inviting friend's row; hidden for a player who is no friend.
    engine::Handle<JoinPartyFailedOverlay> failureOverlay;
    BOOST_DESCRIBE_CLASS(PartyInviteOverlay, (Screen<PartyInviteOverlay>),
                         (senderName, friendEntry, failureOverlay, AcceptInvite, DeclineInvite, InviteResolved), (), ())

    void DisplayInvite(const std::string& party, const std::string& friendId);
    void AcceptInvite();
    void DeclineInvite();
    void InviteResolved() { HideScreen(); }
    const std::optional<std::string>& PartyId() const { return partyId_; }
    const std::optional<std::string>& FriendId() const { return friendId_; }

    bool IsVisible() const override { return IsScreenInstanceVisible(); }
    void Display(const std::optional<std::string>& party, const std::optional<std::string>& sender) override {
        DisplayInvite(party.value_or(""), sender.value_or(""));
    }

protected:
    void OnCreate() override;
    void Update() override;

private:
    engine::Task<> JoinParty(std::string party, std::string sender);
    engine::Task<> ShowSender(std::string sender);
    void Decline(const std::string& party, const std::string& sender);
    std::optional<std::string> partyId_;
    std::optional<std::string> friendId_;
};

} // namespace client::UI
