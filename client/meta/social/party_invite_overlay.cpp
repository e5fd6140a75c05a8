/*
 * Puts a party invitation on screen, carries the player's accept or decline to the backend, and
 * explains a join that failed. The invite singleton reaches the screen through a provider function
 * installed at creation, and Update asks it for the next invitation. Accepting starts a join
 * coroutine and hides the screen at once, so the outcome arrives later, through the separate
 * failure overlay. The two stored ids describe the invitation on display, while the coroutines
 * work on copies.
 */
#include "client/meta/social/party_invite_overlay.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"

#include <algorithm>

namespace client::UI {

namespace {

void Track(const std::string& name, const PlayerEventProperties& properties = {}) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

} // namespace

std::string JoinPartyFailedOverlay::CodeName(JoinPartyResult code) {
    switch (code) {
    case JoinPartyResult::Success:
        return "Success";
    case JoinPartyResult::PartyEmpty:
        return "PartyEmpty";
    case JoinPartyResult::PartyFull:
        return "PartyFull";
    case JoinPartyResult::InternalError:
        return "InternalError";
    case JoinPartyResult::VersionMismatch:
        return "VersionMismatch";
    }
    // Reached by a value that matches no enumerator, so a code of 42 is reported as "42".
    return std::to_string(static_cast<std::int32_t>(code));
}

const std::map<JoinPartyResult, std::string> JoinPartyFailedOverlay::joinPartyErrorCodes = {
    {JoinPartyResult::PartyEmpty, "There are no players left in this party."},
    {JoinPartyResult::PartyFull, "The party you attempted to join is full."},
    {JoinPartyResult::InternalError, "An internal server error prevented you from joining this party."},
    {JoinPartyResult::VersionMismatch,
     "Your app version doesn't match the party's version. Maybe one of you needs to update?"},
};

std::string JoinPartyFailedOverlay::MessageFor(JoinPartyResult code) {
    // Success has no entry in the map, so it gives the default text; JoinParty relies on this when
    // no answer came back.
    const auto found = joinPartyErrorCodes.find(code);
    return found == joinPartyErrorCodes.end() ? defaultErrorMessage : found->second;
}

engine::Task<> JoinPartyFailedOverlay::ShowDialogue(JoinPartyResult code, std::string senderId) {
    if (code == JoinPartyResult::PartyEmpty)
        if (BackendSingleton* backend = BackendSingleton::Instance()) {
            // A missing member list counts as empty, so the sender is not found in it and the
            // dialogue still opens.
            const auto members = (co_await backend->ListPartyMembers()).value_or(std::vector<std::string>{});
            if (std::find(members.begin(), members.end(), senderId) != members.end()) {
                engine::Logger::Info(kit::Format(
                    "Ignoring party join error {0} because the invite sender is already in the current party",
                    CodeName(code)));
                co_return;
            }
        }
    GetObject().SetActive(true);
    if (engine::Text* text = joinPartyText.Get()) text->text = MessageFor(code);
}

void PartyInviteOverlay::OnCreate() {
    Screen<PartyInviteOverlay>::OnCreate();
    // The provider captures nothing and looks the instance up at each call, so it holds no pointer
    // that could outlive this screen.
    if (PartyInviteSingleton* invites = PartyInviteSingleton::Instance())
        invites->overlay = [] { return static_cast<client::PartyInviteOverlay*>(PartyInviteOverlay::Instance()); };
}

void PartyInviteOverlay::Update() {
    if (PartyInviteSingleton* invites = PartyInviteSingleton::Instance()) {
        if (!invites->overlay())
            invites->overlay = [] { return static_cast<client::PartyInviteOverlay*>(PartyInviteOverlay::Instance()); };
        invites->ShowNextInvite();
    }
}

void PartyInviteOverlay::DisplayInvite(const std::string& party, const std::string& friendId) {
    // Both ids are stored before ShowSender starts, because it compares friendId_ with its own
    // copy to decide whether its result still applies.
    partyId_ = party;
    friendId_ = friendId;
    // The previous sender's name goes at once; the new one follows its look-up.
    if (engine::Text* name = senderName.Get()) {
        name->markup = false;
        name->text.clear();
    }
    if (FriendEntry* row = friendEntry.Get()) {
        row->Clear();
        row->DisplayFriend(friendId, nullptr, nullptr);
        row->GetObject().SetActive(row->Friend().has_value());
    }
    TaskExtensions::DontWaitForCompletion(ShowSender(friendId));
    ShowScreen();
}

engine::Task<> PartyInviteOverlay::ShowSender(std::string sender) {
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    std::optional<std::string> name;
    try {
        name = co_await backend->GetDisplayNameFromUID(sender);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("PartyInviteOverlay: No name for the inviting player: ") + error.what());
    }
    // A slow look-up of an earlier invitation must not name the one now shown.
    if (friendId_ != sender) co_return;
    // A look-up that fails or finds nothing leaves the name without a value and gives "A friend
    // invites you to a party!".
    if (engine::Text* text = senderName.Get()) text->text = name.value_or("A friend") + " invites you to a party!";
}

void PartyInviteOverlay::AcceptInvite() {
    if (!partyId_ || !friendId_) return;
    // JoinParty takes its ids by value, so they are copied here, before another invitation can
    // overwrite the fields.
    TaskExtensions::DontWaitForCompletion(JoinParty(*partyId_, *friendId_));
    InviteResolved();
}

void PartyInviteOverlay::DeclineInvite() {
    if (!partyId_ || !friendId_) return;
    // Checked before anything closes: without the backend the invitation stays on screen instead
    // of vanishing with no rejection sent.
    if (!BackendSingleton::InstanceInitialized()) {
        engine::Logger::Warn("Party invitations need the backend");
        return;
    }
    Decline(*partyId_, *friendId_);
    InviteResolved();
}

// Serves both the decline button and a failed join, so a failed join sends a rejection too and
// tracks party_invite_rejected after its party_invite_error.
void PartyInviteOverlay::Decline(const std::string& party, const std::string& sender) {
    if (!BackendSingleton::InstanceInitialized()) return;
    TaskExtensions::DontWaitForCompletion(BackendSingleton::Instance()->RejectPartyInvite(sender, party));
    Track("party_invite_rejected");
}

engine::Task<> PartyInviteOverlay::JoinParty(std::string party, std::string sender) {
    // The ids are this invitation's own: another may be on screen by the time the backend answers.
    BackendSingleton* backend = BackendSingleton::Instance();
    if (!backend) co_return;
    // Stays empty when the call throws. The follow-up stands after the handler because co_await is
    // not allowed inside a catch block.
    std::optional<JoinPartyResult> answer;
    try {
        answer = co_await backend->JoinParty(party);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("PartyInviteOverlay: The party join got no answer: ") + error.what());
    }
    if (!answer) {
        // Nothing reached the backend, so there is nothing to reject there; the player still learns why
        // nothing happened.
        if (JoinPartyFailedOverlay* failure = failureOverlay.Get())
            co_await failure->ShowDialogue(JoinPartyResult::Success, sender);
        co_return;
    }
    const JoinPartyResult result = *answer;
    if (result == JoinPartyResult::Success) co_return;
    PlayerEventProperties properties;
    properties.AddProperty("error", JoinPartyFailedOverlay::CodeName(result));
    Track("party_invite_error", properties);
    // Sent before the dialogue, since ShowDialogue can suspend on the member list for PartyEmpty
    // or return without showing anything; the rejection must not depend on either.
    Decline(party, sender);
    if (JoinPartyFailedOverlay* failure = failureOverlay.Get()) co_await failure->ShowDialogue(result, sender);
}

} // namespace client::UI
