#pragma once

#include "client/backend/backend_types.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/widgets/button.h"
#include "platform/engine/widgets/image_view.h"
#include "platform/engine/widgets/scroll_view.h"
#include "platform/engine/widgets/text.h"
#include "platform/kit/events/handler_list.h"
#include "platform/online/backend_types.h"

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The lobby's friends panel: received requests above the confirmed friends, each friend with level, presence
/// and a party-invite button; a friend's info overlay invites or removes. Everything is read from the backend
/// singleton and redrawn when it reports that friends, presence or the party changed. Names are drawn as they
/// are typed, never as markup.
namespace client {

/// One friend edge as the backend lists it: the other user (id, user name, display name) and the edge's state.
using BackendFriend = online::Friend;

} // namespace client

namespace client::UI {

class FriendInfoOverlay;
class FriendScrollView;

/// The party-invite button of a friend row: a plus while the friend can be invited, an arrow while an
/// invitation is out, a check once the friend is in the party.
class UIInviteButton : public engine::Component {
public:
    enum class InviteButtonState : std::int32_t { Disabled = 0, GreenPlus = 1, YellowArrow = 2, YellowCheck = 3 };

    engine::Handle<engine::Object> greenPlus;
    engine::Handle<engine::Object> yellowArrow;
    engine::Handle<engine::Object> yellowCheck;
    BOOST_DESCRIBE_CLASS(UIInviteButton, (), (greenPlus, yellowArrow, yellowCheck), (), ())

    void SetState(InviteButtonState state);
    InviteButtonState State() const { return state_; }

protected:
    void OnCreate() override { button = GetObject().GetComponent<engine::Button>(); }

private:
    engine::Handle<engine::Button> button; ///< The component's own button.
    InviteButtonState state_ = InviteButtonState::Disabled;
};

/// One friend (or one party member) as a row: display name, level and a presence word with its dot.
class FriendEntry : public engine::Component {
public:
    glm::vec4 onlineColor{0.42f, 0.86f, 0.45f, 1};
    glm::vec4 offlineColor{0.55f, 0.55f, 0.6f, 1};
    engine::Handle<engine::Text> nameText;
    engine::Handle<engine::Text> levelText;
    engine::Handle<engine::Text> onlineText;
    engine::Handle<engine::ImageView> onlineDotImage;
    engine::Handle<engine::Button> entryButton;
    engine::Handle<UIInviteButton> inviteButton;
    BOOST_DESCRIBE_CLASS(FriendEntry, (),
                         (onlineColor, offlineColor, nameText, levelText, onlineText, onlineDotImage, entryButton,
                          inviteButton, EntryPressed, InviteButtonPressed),
                         (), ())

    void DisplayFriend(const BackendFriend& shown, FriendInfoOverlay* overlay, FriendScrollView* list);
    /// Shows the confirmed friend with `friendId`; an unknown id only warns.
    void DisplayFriend(const std::string& friendId, FriendInfoOverlay* overlay, FriendScrollView* list);
    void DisplayPartyMember(const PartyMember& member);
    /// Forgets the friend or member shown and empties the row, so that it names nobody.
    void Clear();
    /// Level and presence of any user.
    void DisplayUser(const std::string& id);
    void EntryPressed();
    void InviteButtonPressed();
    void OnFriendsStatusUpdated();
    const std::optional<PartyMember>& CurrentPartyMember() const { return currentPartyMember_; }
    const std::optional<BackendFriend>& Friend() const { return friend_; }

    /// The presence word of a status.
    static std::string StatusWord(UserStatus status);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<kit::Subscription> subscriptions_;
    std::optional<PartyMember> currentPartyMember_;
    std::optional<BackendFriend> friend_;
    engine::Handle<FriendInfoOverlay> onPressOverlay_;
    engine::Handle<FriendScrollView> scrollView_;
};

/// A received friend request with accept and reject. A pressed answer shows at once on the row; when the
/// backend does not take it, the row offers both answers again under a short failure text.
class FriendRequestEntry : public engine::Component {
public:
    engine::Handle<engine::Text> friendNameText;
    engine::Handle<engine::Text> friendLevelText;
    engine::Handle<engine::Text> captionText; ///< "Wants to be friends", or the answer under way or its failure.
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::Button> rejectButton;
    glm::vec4 failureColor{1, 0.45f, 0.4f, 1};
    BOOST_DESCRIBE_CLASS(FriendRequestEntry, (),
                         (friendNameText, friendLevelText, captionText, acceptButton, rejectButton, failureColor,
                          AcceptPressed, RejectPressed),
                         (), ())

    enum class Answer : std::int8_t { None, Accepting, Rejecting, AcceptFailed, RejectFailed };

    /// Shows `request`. A row redrawn with the same sender keeps its answer under way or its failure text.
    void DisplayFriendRequest(const BackendFriend& request);
    /// A row takes one answer at a time: a second tap, on either button, while the backend has not answered
    /// is ignored. The analytics event goes only once the backend took the answer.
    void AcceptPressed();
    void RejectPressed();
    /// The backend's reply to the answer given for `sender`: a refusal opens the row again.
    void AnswerSettled(const std::string& sender, bool taken);
    const BackendFriend& Request() const { return friend_; }
    Answer State() const { return answer_; }

private:
    void SendAnswer(bool accept);
    void ShowAnswer();

    BackendFriend friend_;
    Answer answer_ = Answer::None;
    std::optional<std::string> authoredCaption_;
    glm::vec4 authoredCaptionColor_{1};
};

/// The scrolling list of requests and friends. Rows are pooled: a rebuild reuses them and only makes or
/// destroys the difference.
class FriendScrollView : public engine::Component {
public:
    engine::Handle<engine::ScrollView> scroll;
    engine::Handle<engine::Object> contentRoot;
    engine::Handle<FriendRequestEntry> requestView;
    engine::Handle<FriendEntry> friendView;
    engine::Handle<FriendInfoOverlay> overlay;
    engine::Handle<engine::Object> noFriendsObject;
    BOOST_DESCRIBE_CLASS(FriendScrollView, (),
                         (scroll, contentRoot, requestView, friendView, overlay, noFriendsObject, UpdateScrollContent),
                         (), ())

    void UpdateScrollContent();
    /// Sends a party invitation without waiting; the row shows it at once. "Friend invited." is logged and the
    /// invitation reported from `source` (the button's place) only once the backend took it.
    void InviteFriend(const BackendFriend& invited, const std::string& source);
    void InviteRejected(const std::optional<std::string>& partyId, const std::optional<std::string>& inviteeId);
    /// Higher sorts first: online friends, then those in a party, then the rest, those in battle, offline last.
    static int SortPriority(std::int32_t status);

    const std::vector<FriendRequestEntry*>& RequestEntries() const { return friendRequestEntries_; }
    const std::vector<FriendEntry*>& FriendEntries() const { return friendEntries_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Row>
    void ConfigureListLength(std::vector<Row*>& list, std::size_t expected, engine::Object* newRoot, Row* templateRow,
                             bool top);

    std::vector<FriendRequestEntry*> friendRequestEntries_;
    std::vector<FriendEntry*> friendEntries_;
    std::vector<kit::Subscription> subscriptions_;
};

/// Removal of a friend, after a confirmation.
class RemoveFriendOverlay : public engine::Component {
public:
    engine::Handle<engine::Text> promptText;
    BOOST_DESCRIBE_CLASS(RemoveFriendOverlay, (), (promptText, ConfirmPressed, CancelPressed), (), ())

    void Activate(const BackendFriend& removed, FriendEntry* entry);
    void ConfirmPressed();
    void CancelPressed();

private:
    BackendFriend friend_;
    engine::Handle<FriendEntry> entry_; ///< The row the removal came from.
};

/// A friend's info: the friend's row, "Invite to play" and removal.
class FriendInfoOverlay : public engine::Component {
public:
    engine::Handle<RemoveFriendOverlay> removeFriend;
    engine::Handle<FriendScrollView> scrollView;
    engine::Handle<FriendEntry> entryDisplay;
    engine::Handle<engine::Text> inviteButtonText;
    engine::Handle<engine::Button> partyInviteButton;
    BOOST_DESCRIBE_CLASS(FriendInfoOverlay, (),
                         (removeFriend, scrollView, entryDisplay, inviteButtonText, partyInviteButton, InvitePressed,
                          RemoveFriendPressed, CancelPressed),
                         (), ())

    void Activate(const BackendFriend& shown, FriendEntry* entryUI);
    void Refresh();
    void PartyInviteRejected(const std::optional<std::string>& partyId, const std::optional<std::string>& inviteeId);
    void InvitePressed();
    void RemoveFriendPressed();
    void CancelPressed();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<kit::Subscription> subscriptions_;
    BackendFriend friend_;
    engine::Handle<FriendEntry> entryUI_;
};

/// A badge on the lobby's friends button: shown with their number while friend requests wait for an answer.
class FriendRequestBadge : public engine::Component {
public:
    engine::Handle<engine::Object> badge;
    engine::Handle<engine::Text> count;
    BOOST_DESCRIBE_CLASS(FriendRequestBadge, (), (badge, count), (), ())

protected:
    void Update() override;
};

} // namespace client::UI
