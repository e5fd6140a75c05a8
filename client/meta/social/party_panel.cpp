/*
 * Fills the party slots from the backend's member list and runs the controls for kicking a member,
 * befriending one and leaving the party. The backend's party events drive the refreshes: the panel
 * hands each slot its member or clears it, the kick dialogue closes once its member is gone, and
 * the leave button hides itself without a party. A slot keeps a copy of its member so that a
 * presence change can redraw it. The panel also watches the connection in Update, to tell the
 * player when the party did not survive a server outage.
 */
#include "client/meta/social/party_panel.h"

#include "client/backend/backend_singleton.h"
#include "client/flow/lobby/character_list_manager.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/world.h"

#include <exception>

namespace client::UI {

namespace {

BackendSingleton* ReadyBackend() {
    return BackendSingleton::InstanceInitialized() ? BackendSingleton::Instance() : nullptr;
}

// Turns markup off before setting the text, so tags inside a player's display name are shown as
// typed. An empty handle is skipped.
void SetLiteral(engine::Handle<engine::Text>& handle, const std::string& text) {
    if (engine::Text* widget = handle.Get()) {
        widget->markup = false;
        widget->text = text;
    }
}

} // namespace

// Groups the statuses as StateLineFor does: those with an offline, in-game or choosing-hero line
// get the transparent material, the rest the diffuse one. A new status falls into the default of
// both unless it is added to both.
HeroMaterial PartyMemberEntry::MaterialFor(UserStatus status) {
    switch (status) {
    case UserStatus::Unknown:
    case UserStatus::Offline:
    case UserStatus::InGameSolo:
    case UserStatus::InGameWithParty:
    case UserStatus::ChoosingHero:
    case UserStatus::ChoosingHeroWithParty:
        return HeroMaterial::MenuTransparent;
    default:
        return HeroMaterial::MenuDiffuse;
    }
}

std::string PartyMemberEntry::StateLineFor(UserStatus status) const {
    switch (status) {
    case UserStatus::Unknown:
    case UserStatus::Offline:
        return statusMessages.offline;
    case UserStatus::InGameSolo:
    case UserStatus::InGameWithParty:
        return statusMessages.inGame;
    case UserStatus::ChoosingHero:
    case UserStatus::ChoosingHeroWithParty:
        return statusMessages.choosingHero;
    default:
        return statusMessages.defaultText;
    }
}

void PartyMemberEntry::Start() {
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->DisconnectSpawn();
}

void PartyMemberEntry::OnEnable() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) {
        engine::Logger::Warn("PartyMemberEntry: The backend is not initialized");
        return;
    }
    presence_ = backend->friendsStatusUpdated.Subscribe([this] { OnFriendsStatusUpdated(); });
}

void PartyMemberEntry::OnDisable() {
    presence_.Reset();
}

// The argument may refer to partyMember_ itself, when OnFriendsStatusUpdated redraws the slot.
// Resetting partyMember_ before the last use of the argument would therefore leave the reference
// without a value.
void PartyMemberEntry::ShowPartyMember(const PartyMember& member) {
    partyMember_ = member;
    SetLiteral(stateText, "");
    if (engine::Object* outline = outlineObj.Get()) outline->SetActive(false);
    const BackendSingleton* backend = ReadyBackend();
    // Without a backend the status is Unknown, so the slot gets the transparent model and the
    // offline line.
    const UserStatus status = backend ? backend->OnlineStatus(member.user_id) : UserStatus::Unknown;
    if (MenuHeroManager* heroes = heroManager.Get()) {
        // A hero model that cannot be shown costs the slot its model only, never its name or the party's other
        // listeners.
        try {
            heroes->ShowHero(CharacterListManager::GetHeroById(member.selected_hero_id, true), MaterialFor(status));
        } catch (const std::exception& error) {
            engine::Logger::Warn(std::string("PartyMemberEntry: The member's hero cannot be shown: ") + error.what());
        }
    }
    SetLiteral(stateText, StateLineFor(status));
    SetLiteral(playerNameText, member.display_name);
}

void PartyMemberEntry::ClearPartyMember(int index) {
    partyMember_.reset();
    if (MenuHeroManager* heroes = heroManager.Get()) heroes->HideHero();
    if (engine::Object* outline = outlineObj.Get()) outline->SetActive(true);
    SetLiteral(playerNameText, "");
    // The index starts at 0 and the local player takes no slot, so slot 0 reads "PLAYER 2" and
    // slot 2 reads "PLAYER 4".
    SetLiteral(stateText, "PLAYER " + std::to_string(index + 2));
}

void PartyMemberEntry::OnFriendsStatusUpdated() {
    if (partyMember_) ShowPartyMember(*partyMember_);
}

void PartyUI::OnEnable() {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) return;
    partyUpdated_ = backend->partyUpdated.Subscribe([this] { OnPartyUpdated(); });
    RefreshPartyUI();
}

// Decides how long the loss of a party still counts as news. Say the connection drops with a party
// and returns at 12:00:00: an empty member list announced before 12:00:00 plus NoticeTime raises
// the notice, a later one does not.
void PartyUI::Update() {
    const BackendSingleton* backend = ReadyBackend();
    if (!backend) return;
    const bool connected = backend->WebsocketIsConnected();
    const bool party = !backend->GetPartyMembers().empty();
    // Both edge tests compare with the previous frame's connected_, so they come before it is
    // overwritten. hadParty_ changes only while connected, so at a drop it still tells whether the
    // last connected frame had a party, even if the list has been emptied since.
    if (connected_ && !connected) awayWithParty_ = hadParty_;
    if (!connected_ && connected) backSince_ = GetWorld().UtcNow();
    if (connected) hadParty_ = party;
    connected_ = connected;
    // A party that the server still has after a while back is no news.
    if (awayWithParty_ && connected && backSince_ && GetWorld().UtcNow() - *backSince_ >= NoticeTime)
        awayWithParty_ = false;
    // The notice goes after NoticeTime, or sooner when the player is in a party again.
    if (noticeSince_ && (party || GetWorld().UtcNow() - *noticeSince_ >= NoticeTime)) ShowNotice(false);
}

void PartyUI::OnPartyUpdated() {
    RefreshPartyUI();
    const BackendSingleton* backend = ReadyBackend();
    if (!backend || !awayWithParty_) return;
    // The list kept from before may be raised again first; only the server's word that the player is alone
    // tells that the party did not outlive the restart.
    if (!backend->GetPartyMembers().empty()) return;
    // Cleared here so that further updates with an empty list do not raise the notice again.
    awayWithParty_ = false;
    engine::Logger::Info("The party ended while the server was away");
    ShowNotice(true);
}

void PartyUI::ShowNotice(bool shown) {
    if (shown)
        noticeSince_ = GetWorld().UtcNow();
    else
        noticeSince_.reset();
    if (engine::Object* notice = partyEndedNotice.Get()) notice->SetActive(shown);
}

void PartyUI::OnDisable() {
    if (!BackendSingleton::Instance()) return;
    partyUpdated_.Reset();
    RefreshPartyUI();
}

void PartyUI::RefreshPartyUI() {
    const BackendSingleton* backend = ReadyBackend();
    const std::vector<PartyMember>* members = backend ? &backend->GetPartyMembers() : nullptr;
    // An inactive or disabled panel is treated as having no members, so the same loop clears its
    // slots. With two members and three slots, slots 0 and 1 show them and slot 2 reads "PLAYER
    // 4"; members beyond the last slot are not shown.
    const bool shown = GetObject().ActiveInHierarchy() && IsEnabled();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        PartyMemberEntry* slot = entries[i].Get();
        if (!slot) continue;
        if (members && shown && i < members->size())
            slot->ShowPartyMember((*members)[i]);
        else
            slot->ClearPartyMember(static_cast<int>(i));
    }
}

void KickUI::OnEnable() {
    subscriptions_.clear();
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) return;
    subscriptions_.push_back(backend->partyUpdated.Subscribe([this] { CloseIfMemberLeft(); }));
    subscriptions_.push_back(backend->partyChanged.Subscribe([this] { CloseIfMemberLeft(); }));
}

void KickUI::OnDisable() {
    subscriptions_.clear();
}

// Matches by user_id, so a member whose other details changed keeps the dialogue open. Without a
// ready backend the search finds nobody and both dialogues close.
void KickUI::CloseIfMemberLeft() {
    if (!partyMember_) return;
    const BackendSingleton* backend = ReadyBackend();
    if (backend)
        for (const PartyMember& member : backend->GetPartyMembers())
            if (member.user_id == partyMember_->user_id) return;
    CancelPressed();
}

void KickUI::OnCharacterSpinPressed(CharacterSpin& spin) {
    // An empty slot passes no member, which ShowKickMember ignores, so pressing it opens nothing.
    if (PartyMemberEntry* slot = spin.GetObject().GetComponent<PartyMemberEntry>())
        ShowKickMember(slot->GetPartyMember());
}

void KickUI::ShowKickMember(const std::optional<PartyMember>& member) {
    if (!member) return;
    partyMember_ = member;
    if (engine::Object* dialogue = kickUI.Get()) dialogue->SetActive(true);
    SetLiteral(kickText, "Kick " + member->display_name + " from the party?");
    if (FriendEntry* row = entry.Get()) row->DisplayPartyMember(*member);
    const BackendSingleton* backend = ReadyBackend();
    if (engine::Object* button = addFriendButton.Get())
        button->SetActive(backend && !backend->IsFriend(member->user_id));
}

void KickUI::KickPressed() {
    // partyMember_ is kept through the change of dialogue, because ConfirmPressed kicks whoever it
    // names.
    if (engine::Object* dialogue = kickUI.Get()) dialogue->SetActive(false);
    if (engine::Object* confirm = confirmUI.Get()) confirm->SetActive(true);
}

void KickUI::ConfirmPressed() {
    if (engine::Object* confirm = confirmUI.Get()) confirm->SetActive(false);
    BackendSingleton* backend = ReadyBackend();
    if (backend && partyMember_) TaskExtensions::DontWaitForCompletion(backend->KickUserInParty(partyMember_->user_id));
}

void KickUI::CancelPressed() {
    if (engine::Object* dialogue = kickUI.Get()) dialogue->SetActive(false);
    if (engine::Object* confirm = confirmUI.Get()) confirm->SetActive(false);
}

void KickUI::AddFriendPressed() {
    const FriendEntry* row = entry.Get();
    // Copied before the dialogue closes. Where there is a row, its own member decides;
    // partyMember_ is used when there is none.
    const std::optional<PartyMember> member = row ? row->CurrentPartyMember() : partyMember_;
    if (engine::Object* dialogue = kickUI.Get()) dialogue->SetActive(false);
    if (!member) return;
    TaskExtensions::DontWaitForCompletion(SendFriendRequest(member->display_name));
}

engine::Task<> KickUI::SendFriendRequest(std::string name) {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) co_return;
    bool sent = false;
    try {
        sent = co_await backend->AddFriendByUsername(name);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("KickUI: The friend request did not reach the backend: ") + error.what());
    }
    // A call that throws leaves the flag false, so it is reported to the player like a refusal.
    if (!sent) {
        engine::Logger::Warn("KickUI: The friend request was refused");
        // The dialogue has closed, so the confirmation overlay is where the player learns it did not go.
        if (AddFriendConfirmationOverlay* confirm = friendConfirmOverlay.Get()) confirm->ActivateFailed(name);
        co_return;
    }
    // The confirmation says the request went out, so it waits for the backend's answer.
    if (AddFriendConfirmationOverlay* confirm = friendConfirmOverlay.Get()) confirm->Activate(name);
    if (PlayerEvents* hub = PlayerEvents::Instance()) {
        PlayerEventProperties properties;
        properties.AddProperty("UISource", "Party");
        hub->TrackPlayerEvent("friend_request_sent", properties);
    }
}

void LeavePartyButton::Start() {
    if (BackendSingleton* backend = ReadyBackend()) {
        // Subscribed from Start until OnDestroy and not per enable, because UpdateVisibility
        // deactivates this very object. Dropping the subscriptions on disable would leave nothing
        // to show the button again when a party forms.
        subscriptions_.push_back(backend->partyChanged.Subscribe([this] { UpdateVisibility(); }));
        subscriptions_.push_back(backend->partyUpdated.Subscribe([this] { UpdateVisibility(); }));
    }
    UpdateVisibility();
}

void LeavePartyButton::OnDestroy() {
    subscriptions_.clear();
}

void LeavePartyButton::UpdateVisibility() {
    const BackendSingleton* backend = ReadyBackend();
    GetObject().SetActive(backend && !backend->GetPartyMembers().empty());
}

void LeavePartyButton::LeaveParty() {
    BackendSingleton* backend = ReadyBackend();
    if (!backend) {
        engine::Logger::Error("LeavePartyButton: Leaving a party needs the backend");
        return;
    }
    TaskExtensions::DontWaitForCompletion(backend->LeaveParty());
}

} // namespace client::UI
