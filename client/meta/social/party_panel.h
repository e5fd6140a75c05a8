#pragma once

#include "client/backend/backend_types.h"
#include "client/flow/lobby/menu_hero_manager.h"
#include "client/meta/social/add_friend_overlays.h"
#include "client/meta/social/chat_bubble.h"
#include "client/meta/social/friends_list.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"

#include <boost/describe.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

/// The lobby's party: one slot per other member (the backend lists the others only, never the player), the
/// member dialogue with kick and friend request, and the leave button.
namespace client::UI {

/// One member slot: the member's hero, see-through while the member is away, the name and a state line. An
/// empty slot shows its outline and "PLAYER n", counting from 2. The slot's `CharacterSpin` turns the hero and
/// tells the member dialogue of a tap.
class PartyMemberEntry : public engine::Component {
public:
    struct StatusTexts {
        std::string defaultText;
        std::string offline = "offline";
        std::string inGame = "battling";
        std::string choosingHero = "choosing hero";
    };

    engine::Handle<engine::Object> outlineObj;
    engine::Handle<engine::Text> stateText;
    engine::Handle<engine::Text> playerNameText;
    engine::Handle<MenuHeroManager> heroManager;
    engine::Handle<Chat::ChatBubble> chatBubble;
    StatusTexts statusMessages;
    BOOST_DESCRIBE_CLASS(PartyMemberEntry, (),
                         (outlineObj, stateText, playerNameText, heroManager, chatBubble, statusMessages), (), ())

    void ShowPartyMember(const PartyMember& member);
    void ClearPartyMember(int index);
    const std::optional<PartyMember>& GetPartyMember() const { return partyMember_; }
    void OnFriendsStatusUpdated();
    /// The look and state line of a member with `status`.
    static HeroMaterial MaterialFor(UserStatus status);
    std::string StateLineFor(UserStatus status) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Takes the hero's spawn point out of the interface, so that the model keeps its own size.
    void Start() override;

private:
    std::optional<PartyMember> partyMember_;
    kit::Subscription presence_;
};

/// Owns the slots and fills them from the backend's party members.
class PartyUI : public engine::Component {
public:
    std::vector<engine::Handle<PartyMemberEntry>> entries;
    /// Says that the party ended while the connection to the server was lost: the server keeps parties in
    /// memory only, so one that restarts comes back with every player alone.
    engine::Handle<engine::Object> partyEndedNotice;
    BOOST_DESCRIBE_CLASS(PartyUI, (), (entries, partyEndedNotice, RefreshPartyUI), (), ())

    void RefreshPartyUI();
    /// How long the notice stays up unless a new party forms first.
    static constexpr std::chrono::seconds NoticeTime{10};

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { RefreshPartyUI(); }
    void Update() override;

private:
    void OnPartyUpdated();
    void ShowNotice(bool shown);

    kit::Subscription partyUpdated_;
    bool connected_ = false;
    bool hadParty_ = false;      ///< The party had other members in the last frame with a connection.
    bool awayWithParty_ = false; ///< The connection went while the party had other members.
    std::optional<std::chrono::system_clock::time_point> backSince_; ///< When the connection last came back.
    std::optional<std::chrono::system_clock::time_point> noticeSince_;
};

/// The member dialogue: kick (confirmed in a second step) and, for members who are not friends yet, a friend
/// request whose confirmation shows only once the backend accepted it. Both dialogues close when the member
/// leaves the party, or the player does.
class KickUI : public engine::Component, public CharacterSpinPressedListener {
public:
    engine::Handle<engine::Object> kickUI;
    engine::Handle<engine::Object> confirmUI;
    engine::Handle<FriendEntry> entry;
    engine::Handle<engine::Text> kickText;
    engine::Handle<AddFriendConfirmationOverlay> friendConfirmOverlay;
    engine::Handle<engine::Object> addFriendButton;
    BOOST_DESCRIBE_CLASS(KickUI, (),
                         (kickUI, confirmUI, entry, kickText, friendConfirmOverlay, addFriendButton, KickPressed,
                          ConfirmPressed, CancelPressed, AddFriendPressed),
                         (), ())

    /// A tap on a slot's hero: the dialogue opens for the member of the slot that carries the spin control.
    void OnCharacterSpinPressed(CharacterSpin& spin) override;
    void ShowKickMember(const std::optional<PartyMember>& member);
    void KickPressed();
    void ConfirmPressed();
    void CancelPressed();
    void AddFriendPressed();
    engine::Task<> SendFriendRequest(std::string name);
    const std::optional<PartyMember>& Member() const { return partyMember_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Closes both dialogues once the member they are about is no longer in the party.
    void CloseIfMemberLeft();
    std::optional<PartyMember> partyMember_;
    std::vector<kit::Subscription> subscriptions_;
};

/// Shown while the party has other members; leaves the party.
class LeavePartyButton : public engine::Component {
public:
    BOOST_DESCRIBE_CLASS(LeavePartyButton, (), (LeaveParty), (), ())

    void UpdateVisibility();
    void LeaveParty();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<kit::Subscription> subscriptions_;
};

BOOST_DESCRIBE_STRUCT(PartyMemberEntry::StatusTexts, (), (defaultText, offline, inGame, choosingHero))

} // namespace client::UI
