/*
 * Two dialogs work together here: one sends a friend request to a typed name, the other tells the
 * player how a request ended. A press starts a coroutine that waits for the backend, then either
 * opens the confirmation and hides the entry dialog, or shows an error line that a delayed call
 * hides again. Both dialogs appear and disappear by switching their own object active. Widgets are
 * reached through handles that may be empty, so each is checked before use. Sent and failed
 * requests are both reported to analytics.
 */
#include "client/meta/social/add_friend_overlays.h"

#include "client/backend/backend_singleton.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/widgets/widget_input.h"
#include "platform/engine/world.h"

#include <utility>

namespace client::UI {

namespace {

// Without a registered hub the event is dropped, so callers need no check of their own.
void Track(const std::string& name, const PlayerEventProperties& properties) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

} // namespace

void AddFriendConfirmationOverlay::Activate(const std::string& username) {
    Show(username, false);
}

void AddFriendConfirmationOverlay::ActivateFailed(const std::string& username) {
    Show(username, true);
}

// Both entry points end here, so a failure's wording can't linger: after a failed showing has set
// the title to "Request not sent", the next successful one puts the authored title back.
void AddFriendConfirmationOverlay::Show(const std::string& username, bool failed) {
    engine::Text* title = titleText.Get();
    engine::Text* caption = captionText.Get();
    // The scene's own texts are taken once, before the first overwrite. Taken on a later call,
    // they could be the failure wording left by the showing before.
    if (!authoredTaken_) {
        authoredTaken_ = true;
        authoredTitle_ = title ? title->text : std::string();
        authoredCaption_ = caption ? caption->text : std::string();
    }
    failed_ = failed;
    if (title) title->text = failed ? "Request not sent" : authoredTitle_;
    if (caption) caption->text = failed ? "Your friend request could not reach" : authoredCaption_;
    if (engine::Text* text = usernameText.Get()) {
        // Markup is off because the name comes from outside and has to appear literally, whatever
        // characters it holds.
        text->markup = false;
        text->text = username;
    }
    GetObject().SetActive(true);
}

void AddFriendConfirmationOverlay::ConfirmPressed() {
    GetObject().SetActive(false);
    engine::Logger::Info("AddFriendConfirmationOverlay: Closed");
}

void AddFriendOverlay::Activate() {
    addingFriend_ = false;
    if (engine::TextInput* input = inputField.Get()) input->SetText("");
    GetObject().SetActive(true);
    if (engine::Text* error = errorText.Get()) error->GetObject().SetActive(false);
    if (engine::TextInput* input = inputField.Get())
        if (engine::WidgetInput* widgets = engine::WidgetInput::Find(GetWorld())) widgets->Focus(input);
    // This counts openings of the dialog, so it is sent even if the player then closes it without
    // a request.
    PlayerEventProperties properties;
    properties.AddProperty("UISource", "AddFriendByUsername");
    Track("send_friend_request_considered", properties);
}

// Focus and key are sampled together in the input step and kept in a flag for `LateUpdate`. By
// then the field may have let the keyboard go over that same press, and a focus check there would
// miss it.
void AddFriendOverlay::ReadInput() {
    const engine::TextInput* input = inputField.Get();
    escapeWhileTyping_ = input && input->HasFocus() && GetWorld().GetInput().GetKeyDown(engine::Key::Escape);
}

void AddFriendOverlay::LateUpdate() {
    // The field has the keyboard from the opening on, and takes Escape only to let the keyboard go: the dialog
    // closes with that same press, as every other dialog closes on one.
    if (std::exchange(escapeWhileTyping_, false)) CancelPressed();
}

void AddFriendOverlay::AddFriendPressed() {
    const std::string typed = inputField.Get() ? inputField.Get()->text : "";
    TaskExtensions::DontWaitForCompletion(AddFriend(typed));
    engine::Logger::Info("Sending friend request to: " + typed);
}

// The name is taken by value because the coroutine outlives the button handler whose local string
// it was given.
engine::Task<> AddFriendOverlay::AddFriend(std::string inputName) {
    if (addingFriend_) co_return;
    addingFriend_ = true;
    // An empty name never reaches the backend. The busy flag is dropped again before leaving, or
    // the next press would be ignored.
    if (inputName.empty()) {
        const std::string error = "Please enter a username.";
        DisplayError(error);
        PlayerEventProperties properties;
        properties.AddProperty("errorMessage", error);
        properties.AddProperty("UISource", "AddFriend");
        Track("friend_request_fail", properties);
        addingFriend_ = false;
        co_return;
    }
    using Outcome = BackendConnection::Outcome;
    // Starting from `Unreachable` covers each path that yields no answer: no backend, one not yet
    // initialised, or a request that throws.
    Outcome outcome = Outcome::Unreachable;
    try {
        if (BackendSingleton* backend = BackendSingleton::Instance();
            backend && BackendSingleton::InstanceInitialized())
            outcome = co_await backend->SendFriendRequestByUsername(inputName);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("AddFriendOverlay: The friend request failed: ") + error.what());
    }
    // Cleared after the `try` block, so a request that threw also leaves the dialog ready for
    // another attempt.
    addingFriend_ = false;
    if (outcome == Outcome::Done) {
        if (AddFriendConfirmationOverlay* confirm = confirmOverlay.Get()) confirm->Activate(inputName);
        GetObject().SetActive(false);
        PlayerEventProperties properties;
        properties.AddProperty("inputName", inputName);
        properties.AddProperty("UISource", "AddFriend");
        Track("friend_request_sent", properties);
        co_return;
    }
    // The hide still pending from an earlier error is cancelled, so that it can't cut the new line
    // short. An error shown 4 seconds ago would otherwise take this one away after 1 second.
    errorDisplay_.Cancel();
    // A backend out of reach says nothing about the name, so the player is not told it is unknown.
    const std::string error = outcome == Outcome::Refused ? "No such user: " + inputName : UnreachableText;
    DisplayError(error);
    PlayerEventProperties properties;
    properties.AddProperty("errorMessage", error);
    properties.AddProperty("inputName", inputName);
    properties.AddProperty("UISource", "AddFriend");
    Track("friend_request_fail", properties);
}

// Shows the line and schedules its hiding after `ErrorSeconds`. Without an error widget nothing is
// shown or scheduled.
void AddFriendOverlay::DisplayError(const std::string& error) {
    engine::Text* text = errorText.Get();
    if (!text) return;
    text->markup = false;
    text->text = error;
    text->GetObject().SetActive(true);
    // The delayed call keeps a handle instead of the raw pointer and resolves it when it fires, so
    // a widget destroyed in the meantime is skipped.
    engine::Handle<engine::Text> shown = text;
    errorDisplay_ = Invoke(ErrorSeconds, [shown] {
        if (engine::Text* line = shown.Get()) line->GetObject().SetActive(false);
    });
}

} // namespace client::UI
