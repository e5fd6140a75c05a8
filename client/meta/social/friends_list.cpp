/*
 * Draws friend rows and request rows from backend data and sends the player's presses back.
 * Enabling the list subscribes it to backend events; each of them leads to UpdateScrollContent,
 * which resizes two row pools and refills them by index, so a row may show another person after a
 * rebuild. Presses start backend tasks without waiting for them, and their outcome comes back
 * through a row handle or a later event. The overlays keep their own copy of the friend and hand
 * it on from info to removal. Without a ready backend the list leaves its rows as they were.
 */
#include "client/meta/social/friends_list.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/tasks/task_owner.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <utility>

namespace client::UI {

namespace {

// Events are dropped silently while no PlayerEvents instance exists, so callers need no check of
// their own.
void Track(const std::string& name, const PlayerEventProperties& properties = {}) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

// Turns markup off before the text goes in, so a player's name that holds tag characters shows as
// typed. An empty handle is skipped, which lets a row do without some of its widgets.
void SetLiteral(engine::Handle<engine::Text>& handle, const std::string& text) {
    if (engine::Text* widget = handle.Get()) {
        widget->markup = false;
        widget->text = text;
    }
}

void SetActive(engine::Handle<engine::Object>& handle, bool active) {
    if (engine::Object* object = handle.Get()) object->SetActive(active);
}

// Gives callers one pointer to test: it is null until the backend reports itself initialized.
BackendSingleton* ReadyBackend() {
    return BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance() : nullptr;
}

/// Waits for an invitation already sent and logs and reports it only when the backend took it.
engine::Task<> ReportInvite(engine::Task<bool> invite, std::string source) {
    // An exception from the invitation is not caught here and ends this task before anything is
    // tracked; only a plain false leads to the warning. The source is held by value because the
    // caller's string can be gone when the reply comes.
    if (!co_await invite) {
        engine::Logger::Warn("FriendScrollView: The party invitation was refused");
        co_return;
    }
    engine::Logger::Info("Friend invited.");
    PlayerEventProperties properties;
    properties.AddProperty("UISource", source);
    Track("party_invite_sent", properties);
}

/// Waits for the backend's reply to a request row's answer; reports it when taken and tells the row, when it
/// still exists.
engine::Task<> AwaitAnswer(engine::Task<bool> answer, engine::Handle<FriendRequestEntry> row, std::string sender,
                           bool accept) {
    // Starts as false so that a reply that throws takes the same path as a refusal, and the row
    // gets its buttons back in both cases.
    bool taken = false;
    try {
        taken = co_await answer;
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("FriendRequestEntry: The answer did not reach the backend: ") + error.what());
    }
    if (taken)
        Track(accept ? "friend_request_accepted" : "friend_request_rejected");
    else
        engine::Logger::Warn("FriendRequestEntry: The backend did not take the answer");
    // The handle is read only after the wait, since the list may have destroyed the row meanwhile.
    // The sender's id goes along because a row that survived may show another request by now.
    if (FriendRequestEntry* entry = row.Get()) entry->AnswerSettled(sender, taken);
}

} // namespace

// The three icons exclude each other, and only GreenPlus can be pressed. Disabled hides the whole
// object, and a later call with another state shows it again.
void UIInviteButton::SetState(InviteButtonState state) {
    state_ = state;
    SetActive(greenPlus, state == InviteButtonState::GreenPlus);
    SetActive(yellowArrow, state == InviteButtonState::YellowArrow);
    SetActive(yellowCheck, state == InviteButtonState::YellowCheck);
    if (!button.Get()) button = GetObject().GetComponent<engine::Button>(); // Added after this component.
    if (engine::Button* own = button.Get()) own->SetInteractable(state == InviteButtonState::GreenPlus);
    GetObject().SetActive(state != InviteButtonState::Disabled);
}

// Unknown shares the offline word, which matches the dot colour chosen in DisplayUser. A status
// without a case of its own reads as online.
std::string FriendEntry::StatusWord(UserStatus status) {
    switch (status) {
    case UserStatus::Unknown:
    case UserStatus::Offline:
        return "offline";
    case UserStatus::InGameSolo:
        return "in battle";
    case UserStatus::InGameWithParty:
        return "in battle with party";
    case UserStatus::ChoosingHeroWithParty:
    case UserStatus::InParty:
        return "in party";
    case UserStatus::InMatchmaking:
        return "matchmaking solo";
    case UserStatus::InMatchmakingWithParty:
        return "matchmaking with party";
    default:
        return "online";
    }
}

void FriendEntry::OnEnable() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend || !BackendSingleton::InstanceInitialized()) {
        engine::Logger::Warn("FriendEntry: The backend is not initialized");
        return;
    }
    // Clearing first leaves exactly one subscription, however often the row is enabled.
    subscriptions_.clear();
    subscriptions_.push_back(backend->friendsStatusUpdated.Subscribe([this] { OnFriendsStatusUpdated(); }));
}

void FriendEntry::OnDisable() {
    subscriptions_.clear();
}

void FriendEntry::DisplayFriend(const BackendFriend& shown, FriendInfoOverlay* overlay, FriendScrollView* list) {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) {
        engine::Logger::Warn("FriendEntry: The backend is not initialized");
        return;
    }
    // The argument may be the row's own friend_, as OnFriendsStatusUpdated passes it. The value is
    // then assigned to itself in place, so the reference can still be read below.
    friend_ = shown;
    onPressOverlay_ = overlay;
    scrollView_ = list;
    SetLiteral(nameText, shown.user.displayName.empty() ? shown.user.username : shown.user.displayName);
    DisplayUser(shown.user.id);
    UIInviteButton* invite = inviteButton.Get();
    if (!invite) return;
    using State = UIInviteButton::InviteButtonState;
    // A null list means that nothing could carry out an invitation, so the button is hidden.
    // Membership is tested before the invitation: a friend already in the party shows the check
    // even if the backend still lists an invitation.
    if (!list)
        invite->SetState(State::Disabled);
    else if (backend->IsUserInParty(shown.user.id))
        invite->SetState(State::YellowCheck);
    else if (backend->HasInvitedFriendToParty(shown.user.id))
        invite->SetState(State::YellowArrow);
    else
        invite->SetState(State::GreenPlus);
}

// Looks the id up among the confirmed friends and hands the first match to the other overload.
// Without a match the row keeps what it showed.
void FriendEntry::DisplayFriend(const std::string& friendId, FriendInfoOverlay* overlay, FriendScrollView* list) {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    for (const BackendFriend& candidate : backend->GetFriends())
        if (candidate.user.id == friendId) return DisplayFriend(candidate, overlay, list);
    engine::Logger::Warn("FriendEntry: This user is not our friend: " + friendId);
}

// The overlay and list handles are emptied so that a press on a party member's row neither opens
// the friend overlay nor sends an invitation. The stored member also makes OnFriendsStatusUpdated
// skip this row until Clear removes it.
void FriendEntry::DisplayPartyMember(const PartyMember& member) {
    onPressOverlay_ = nullptr;
    scrollView_ = nullptr;
    currentPartyMember_ = member;
    SetLiteral(nameText, member.display_name);
    DisplayUser(member.user_id);
}

// Both stored people are reset, not just the texts; otherwise the next status event would find the
// friend and fill the row again.
void FriendEntry::Clear() {
    friend_.reset();
    currentPartyMember_.reset();
    onPressOverlay_ = nullptr;
    scrollView_ = nullptr;
    SetLiteral(nameText, "");
    SetLiteral(levelText, "");
    SetLiteral(onlineText, "");
    if (engine::ImageView* dot = onlineDotImage.Get()) dot->colour = offlineColor;
    if (UIInviteButton* invite = inviteButton.Get()) invite->SetState(UIInviteButton::InviteButtonState::Disabled);
}

// Draws only level and presence and leaves the stored friend or member alone, so the callers set
// those themselves. A level the backend does not know gives an empty text, not 0.
void FriendEntry::DisplayUser(const std::string& id) {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    const std::optional<std::int32_t> level = backend->GetFriendLevel(id);
    SetLiteral(levelText, level ? std::to_string(*level) : "");
    const UserStatus status = backend->GetUserStatus(id);
    SetLiteral(onlineText, StatusWord(status));
    const bool offline = status == UserStatus::Offline || status == UserStatus::Unknown;
    if (engine::ImageView* dot = onlineDotImage.Get()) dot->colour = offline ? offlineColor : onlineColor;
}

// Needs an overlay from DisplayFriend. The row inside FriendInfoOverlay is given none, so pressing
// it does not open the overlay a second time.
void FriendEntry::EntryPressed() {
    if (FriendInfoOverlay* overlay = onPressOverlay_.Get(); overlay && friend_) overlay->Activate(*friend_, this);
}

void FriendEntry::InviteButtonPressed() {
    FriendScrollView* list = scrollView_.Get();
    if (!list || !friend_) return;
    list->InviteFriend(*friend_, "FriendList");
}

// Passes the stored friend, overlay and list back in, so the names stay as they were and only
// level, presence and invite state are read anew.
void FriendEntry::OnFriendsStatusUpdated() {
    if (friend_ && !currentPartyMember_) DisplayFriend(*friend_, onPressOverlay_.Get(), scrollView_.Get());
}

void FriendRequestEntry::DisplayFriendRequest(const BackendFriend& request) {
    // Must run before friend_ is overwritten. A pooled row that gets another sender drops the old
    // answer: one waiting in Accepting for sender A and refilled with B goes back to None, and its
    // buttons open again.
    if (request.user.id != friend_.user.id) answer_ = Answer::None;
    friend_ = request;
    // Runs ahead of the backend check, so caption and buttons match answer_ even when name and
    // level cannot be drawn.
    ShowAnswer();
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    engine::Handle<engine::Text>& name = friendNameText;
    SetLiteral(name, request.user.displayName.empty() ? request.user.username : request.user.displayName);
    const std::optional<std::int32_t> level = backend->GetFriendLevel(request.user.id);
    // An unknown level shows as 1 here, while a friend row leaves it empty.
    SetLiteral(friendLevelText, level ? std::to_string(*level) : "1");
}

void FriendRequestEntry::AcceptPressed() {
    SendAnswer(true);
}

void FriendRequestEntry::RejectPressed() {
    SendAnswer(false);
}

void FriendRequestEntry::SendAnswer(bool accept) {
    BackendSingleton* backend = ReadyBackend();
    // The waiting state is set before the backend is called, so a second press stops here until
    // AnswerSettled opens the row or another sender takes it over. The two failed states pass this
    // check, which is what makes a retry possible.
    if (!backend || answer_ == Answer::Accepting || answer_ == Answer::Rejecting) return;
    answer_ = accept ? Answer::Accepting : Answer::Rejecting;
    ShowAnswer();
    // The wait belongs to the backend: the list rebuild that an answer taken triggers may destroy this row.
    engine::TaskOwnerScope scope(&backend->Tasks());
    const std::string& username = friend_.user.username;
    // The sender's id is copied into the task now, as a rebuild can replace friend_ before the
    // reply arrives.
    TaskExtensions::DontWaitForCompletion(
        AwaitAnswer(accept ? backend->AcceptFriendRequest(username) : backend->RejectFriendRequest(username), this,
                    friend_.user.id, accept));
}

void FriendRequestEntry::AnswerSettled(const std::string& sender, bool taken) {
    if (sender != friend_.user.id) return; // The row shows another request by now.
    const bool accepting = answer_ == Answer::Accepting;
    // A reply counts only while the row still waits. If the row went from sender A to B and back
    // to A, answer_ is None, and the late reply to the first answer changes nothing.
    if (!accepting && answer_ != Answer::Rejecting) return;
    // A taken answer leaves the row as it is until the list drops the request.
    if (!taken) {
        answer_ = accepting ? Answer::AcceptFailed : Answer::RejectFailed;
        ShowAnswer();
    }
}

void FriendRequestEntry::ShowAnswer() {
    engine::Text* caption = captionText.Get();
    // The authored caption and colour are stored on the first call, before a status text is
    // written over them; later calls find them stored and skip this. Without that, Answer::None
    // would have nothing to restore.
    if (caption && !authoredCaption_) {
        authoredCaption_ = caption->text;
        authoredCaptionColor_ = caption->colour;
    }
    const bool waiting = answer_ == Answer::Accepting || answer_ == Answer::Rejecting;
    const bool failed = answer_ == Answer::AcceptFailed || answer_ == Answer::RejectFailed;
    // The buttons are set before the return for a missing caption, so a row without that text is
    // still locked while it waits.
    if (engine::Button* button = acceptButton.Get()) button->SetInteractable(!waiting);
    if (engine::Button* button = rejectButton.Get()) button->SetInteractable(!waiting);
    if (!caption) return;
    caption->markup = false;
    caption->colour = failed ? failureColor : authoredCaptionColor_;
    switch (answer_) {
    case Answer::None:
        caption->text = authoredCaption_.value_or("");
        break;
    case Answer::Accepting:
        caption->text = "Accepting...";
        break;
    case Answer::Rejecting:
        caption->text = "Declining...";
        break;
    case Answer::AcceptFailed:
        caption->text = "Couldn't accept, retry";
        break;
    case Answer::RejectFailed:
        caption->text = "Couldn't decline, retry";
        break;
    }
}

// Only the order of the results matters, as UpdateScrollContent negates them for an ascending
// sort. A status not listed gets 0 and so lands between 4 or 5 above it and 1 or 2 below it.
int FriendScrollView::SortPriority(std::int32_t status) {
    switch (status) {
    case -1:
        return -100;
    case 0:
        return 2;
    case 1:
    case 2:
        return -2;
    case 4:
    case 5:
        return 1;
    default:
        return 0;
    }
}

void FriendScrollView::OnEnable() {
    subscriptions_.clear();
    UpdateScrollContent();
    // Has to follow UpdateScrollContent, which puts the previous offset back at its end.
    if (engine::ScrollView* view = scroll.Get()) view->ScrollTo({0, 0});
    BackendSingleton* backend = ReadyBackend();
    // Without a ready backend the list gets no subscriptions and stays as it is until it is
    // enabled again or UpdateScrollContent is called.
    if (!backend) return;
    subscriptions_.push_back(backend->friendsUpdated.Subscribe([this] { UpdateScrollContent(); }));
    subscriptions_.push_back(backend->friendsStatusUpdated.Subscribe([this] { UpdateScrollContent(); }));
    subscriptions_.push_back(backend->partyInviteRejected.Subscribe(
        [this](const auto& party, const auto& invitee) { InviteRejected(party, invitee); }));
    subscriptions_.push_back(backend->partyUpdated.Subscribe([this] { UpdateScrollContent(); }));
    subscriptions_.push_back(backend->partyChanged.Subscribe([this] { UpdateScrollContent(); }));
}

void FriendScrollView::OnDisable() {
    subscriptions_.clear();
}

// Shrinks from the back and grows by copying the template, and never leaves more rows than
// expected, so callers can index their data by row position. Going from 5 rows to 3 destroys the
// last two and keeps the first three objects. With no template or root it only shrinks, and the
// list may stay shorter than asked.
template <class Row>
void FriendScrollView::ConfigureListLength(std::vector<Row*>& list, std::size_t expected, engine::Object* newRoot,
                                           Row* templateRow, bool top) {
    while (list.size() > expected) {
        Row* row = list.back();
        list.pop_back();
        // A slot holds null when the copied template had no such component; it is dropped from the
        // list all the same.
        if (row && !row->IsDestroyed()) {
            row->GetObject().SetActive(false);
            GetWorld().Destroy(row->GetObject());
        }
    }
    if (!templateRow || !newRoot) return;
    while (list.size() < expected) {
        engine::Object& made = engine::Instantiate(templateRow->GetObject(), newRoot);
        made.SetActive(true);
        // A copy is made last; counting the children to place it would miss the rows that go this frame.
        if (top) made.SetSiblingIndex(0);
        list.push_back(made.GetComponent<Row>());
    }
}

void FriendScrollView::UpdateScrollContent() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    // Saved before rows come and go and written back after, so an event that arrives while the
    // player scrolls does not move the list.
    const glm::vec2 offset = scroll.Get() ? scroll.Get()->offset : glm::vec2(0);
    const std::vector<BackendFriend> requests = backend->GetFriendRequestsReceieved();
    ConfigureListLength(friendRequestEntries_, requests.size(), contentRoot.Get(), requestView.Get(), true);
    // Bounded by the rows and not by the requests, as there are fewer rows when the template or
    // the root is missing.
    for (std::size_t i = 0; i < friendRequestEntries_.size(); ++i)
        if (FriendRequestEntry* row = friendRequestEntries_[i]) row->DisplayFriendRequest(requests[i]);
    std::vector<BackendFriend> friends = backend->GetFriends();
    std::vector<std::pair<int, std::size_t>> order;
    order.reserve(friends.size());
    // The priority is negated so that an ascending sort puts the highest first, and the index
    // breaks ties in the backend's order. Statuses -1, 0, 4, 0 give (100,0), (-2,1), (-1,2),
    // (-2,3), which sorts to friends 1, 3, 2, 0.
    for (std::size_t i = 0; i < friends.size(); ++i)
        order.emplace_back(-SortPriority(static_cast<std::int32_t>(backend->OnlineStatus(friends[i].user.id))), i);
    std::ranges::sort(order);
    std::vector<BackendFriend> sorted;
    sorted.reserve(order.size());
    for (const auto& [priority, index] : order) sorted.push_back(friends[index]);
    friends = std::move(sorted);
    ConfigureListLength(friendEntries_, friends.size(), contentRoot.Get(), friendView.Get(), false);
    for (std::size_t i = 0; i < friendEntries_.size(); ++i)
        if (FriendEntry* row = friendEntries_[i]) row->DisplayFriend(friends[i], overlay.Get(), this);
    if (engine::ScrollView* view = scroll.Get()) view->offset = offset;
    SetActive(noFriendsObject, friendRequestEntries_.empty() && friendEntries_.empty());
}

// The invited friend may be the one stored in a row, so its id is read before the rebuild refills
// the rows. The rebuild does not wait for the backend's reply.
void FriendScrollView::InviteFriend(const BackendFriend& invited, const std::string& source) {
    if (BackendSingleton* backend = ReadyBackend())
        TaskExtensions::DontWaitForCompletion(ReportInvite(backend->InviteToParty(invited.user.id), source));
    UpdateScrollContent();
}

// The ids are not needed, because the rebuild asks the backend again for the invite state of each
// friend shown.
void FriendScrollView::InviteRejected(const std::optional<std::string>& partyId,
                                      const std::optional<std::string>& inviteeId) {
    static_cast<void>(partyId), static_cast<void>(inviteeId);
    UpdateScrollContent();
}

// Keeps a copy of the friend, so the confirmation acts on the person named in the prompt even
// after the list has refilled its rows.
void RemoveFriendOverlay::Activate(const BackendFriend& removed, FriendEntry* entry) {
    friend_ = removed;
    entry_ = entry;
    SetLiteral(promptText, "Remove " +
                               (removed.user.displayName.empty() ? removed.user.username : removed.user.displayName) +
                               " from your friends list?");
    GetObject().SetActive(true);
}

// Closes without waiting for the result. No row is touched here: it goes when a rebuild no longer
// gets this friend from the backend.
void RemoveFriendOverlay::ConfirmPressed() {
    GetObject().SetActive(false);
    if (BackendSingleton* backend = ReadyBackend())
        TaskExtensions::DontWaitForCompletion(backend->RemoveFriendByUsername(friend_.user.username));
}

void RemoveFriendOverlay::CancelPressed() {
    GetObject().SetActive(false);
}

// Follows the party events because the invite label depends on party membership and open
// invitations, which can change while the overlay is open.
void FriendInfoOverlay::OnEnable() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    subscriptions_.clear();
    subscriptions_.push_back(backend->partyUpdated.Subscribe([this] { Refresh(); }));
    subscriptions_.push_back(backend->partyChanged.Subscribe([this] { Refresh(); }));
    subscriptions_.push_back(backend->partyInviteRejected.Subscribe(
        [this](const auto& party, const auto& invitee) { PartyInviteRejected(party, invitee); }));
}

void FriendInfoOverlay::OnDisable() {
    subscriptions_.clear();
}

void FriendInfoOverlay::Activate(const BackendFriend& shown, FriendEntry* entryUI) {
    friend_ = shown;
    entryUI_ = entryUI;
    if (FriendEntry* display = entryDisplay.Get()) display->DisplayFriend(shown, nullptr, scrollView.Get());
    GetObject().SetActive(true);
    BackendSingleton* backend = ReadyBackend();
    std::string label = "Invite to play";
    // Without a ready backend the label stays "Invite to play", but the button cannot be pressed.
    bool canInvite = backend != nullptr;
    if (backend && backend->IsUserInParty(shown.user.id)) {
        label = "In party";
        canInvite = false;
    } else if (backend && backend->HasInvitedFriendToParty(shown.user.id)) {
        label = "Invite sent";
        canInvite = false;
    }
    SetLiteral(inviteButtonText, label);
    if (engine::Button* button = partyInviteButton.Get()) button->SetInteractable(canInvite);
}

// Activate also shows the overlay, so without this check a party event would reopen one the player
// has closed.
void FriendInfoOverlay::Refresh() {
    if (GetObject().ActiveSelf()) Activate(friend_, entryUI_.Get());
}

void FriendInfoOverlay::PartyInviteRejected(const std::optional<std::string>& partyId,
                                            const std::optional<std::string>& inviteeId) {
    static_cast<void>(partyId), static_cast<void>(inviteeId);
    Refresh();
}

// Activates itself again to read the invite state after the send, so the label can change without
// waiting for a party event.
void FriendInfoOverlay::InvitePressed() {
    if (FriendScrollView* list = scrollView.Get()) list->InviteFriend(friend_, "FriendPopup");
    Activate(friend_, entryUI_.Get());
}

void FriendInfoOverlay::RemoveFriendPressed() {
    GetObject().SetActive(false);
    if (RemoveFriendOverlay* remove = removeFriend.Get()) remove->Activate(friend_, entryUI_.Get());
}

void FriendInfoOverlay::CancelPressed() {
    GetObject().SetActive(false);
}

// Asks the backend on each Update instead of subscribing, and counts 0 while it is not
// initialized. At 0 only the badge is switched off; the text keeps its last number.
void FriendRequestBadge::Update() {
    const std::size_t waiting =
        BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance()->GetFriendRequestsReceieved().size() : 0;
    if (engine::Object* shown = badge.Get()) shown->SetActive(waiting > 0);
    if (engine::Text* text = count.Get(); text && waiting > 0) text->text = std::to_string(waiting);
}

} // namespace client::UI
