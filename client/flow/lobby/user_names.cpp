/*
 * Lets the player keep or change the account's name and shows names in widgets. UsernameOverlay
 * offers the current name and reports the step done to the backend; CustomUsernameOverlay checks a
 * typed name, sends it through StoreUsername and, once stored, closes and refreshes the prompt.
 * The static customUsernameSet links them: opening the prompt clears it, a stored name sets it and
 * continuing reports it. The remaining components fill texts and inputs from the backend or the
 * room client.
 */
#include "client/flow/lobby/user_names.h"

#include "client/backend/backend_singleton.h"
#include "client/backend/realtime_client.h"
#include "client/foundation/player_events.h"
#include "client/foundation/task_extensions.h"
#include "platform/engine/platform/logger.h"
#include "platform/kit/utf8.h"

#include <algorithm>

namespace client::UI {

namespace {

void Track(const std::string& name, const PlayerEventProperties& properties = {}) {
    if (PlayerEvents* hub = PlayerEvents::Instance()) hub->TrackPlayerEvent(name, properties);
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes from 0x80 up.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

void UsernameOverlay::OnEnable() {
    CustomUsernameOverlay::customUsernameSet = false;
    RefreshUsername();
    Track("username_overlay_opened");
}

void UsernameOverlay::RefreshUsername() {
    engine::Text* field = usernameField.Get();
    if (!field || !BackendSingleton::InstanceInitialized()) return;
    // Markup is off so that a name is drawn literally; CheckName allows characters such as '<'.
    field->markup = false;
    field->text = BackendSingleton::Instance()->GetDisplayName();
}

void UsernameOverlay::ContinuePressed() {
    PlayerEventProperties properties;
    properties.AddProperty("custom_username", CustomUsernameOverlay::customUsernameSet);
    Track("username_set", properties);
    if (BackendSingleton* backend = BackendSingleton::Instance())
        TaskExtensions::DontWaitForCompletion(backend->SetOnboardingState("setUsernameComplete", true));
    GetObject().SetActive(false); // The prompt is done; the lobby shows again.
}

std::size_t CustomUsernameOverlay::Length(std::string_view name) {
    std::size_t units = 0;
    // Two ASCII letters and U+1F600 give 1 + 1 + 2 = 4 units, though they take six bytes in UTF-8.
    for (const char32_t c : kit::DecodeUtf8(name)) units += c > 0xFFFF ? 2 : 1;
    return units;
}

std::optional<std::string> CustomUsernameOverlay::CheckName(std::string_view name) {
    if (name.empty()) return "Please enter a username.";
    const std::size_t length = Length(name);
    // The first rule broken picks the message: "a b" has 3 units and is reported as too short
    // before its space is looked for.
    if (length < static_cast<std::size_t>(minCharacters))
        return "Username must be at least " + std::to_string(minCharacters) + " characters.";
    if (length > static_cast<std::size_t>(maxCharacters))
        return "Username must be at most " + std::to_string(maxCharacters) + " characters.";
    if (name.find(' ') != std::string_view::npos) return "Username cannot contain spaces";
    // Going byte by byte is enough: every byte of a multi-byte UTF-8 character is 0x80 or more and
    // fails here, as do control characters. The space, 0x20, would pass this range, so it has its
    // own check above.
    for (unsigned char c : name)
        if (c < 0x20 || c > 0x7e) return "Username cannot contain non-ascii characters (will come later!)";
    return std::nullopt;
}

void CustomUsernameOverlay::OnEnable() {
    if (engine::Text* text = errorText.Get()) {
        // The colour and hint kept here are what DisplayError's timer puts back.
        originalTextColor_ = text->colour;
        originalErrorText_ = "Enter a username between " + std::to_string(minCharacters) + " and " +
                             std::to_string(maxCharacters) + " characters";
        text->text = originalErrorText_;
    }
    setUsernamePressed_ = false;
    if (engine::TextInput* input = inputField.Get()) input->text.clear();
    if (engine::Text* shown = defaultTextDisplay.Get(); shown && BackendSingleton::InstanceInitialized()) {
        shown->markup = false;
        shown->text = BackendSingleton::Instance()->GetDisplayName();
    }
    Track("username_custom_overlay_opened");
}

void CustomUsernameOverlay::SetUsernamePressed() {
    const std::string name = inputField.Get() ? inputField.Get()->text : std::string();
    if (const auto error = CheckName(name)) {
        DisplayError(*error);
        return;
    }
    engine::Logger::Info("Updating username=" + Lower(name) + " display_name=" + name);
    TaskExtensions::DontWaitForCompletion(UpdatePlayerUsername(name));
}

void CustomUsernameOverlay::DisplayError(const std::string& error) {
    PlayerEventProperties properties;
    properties.AddProperty("error", error);
    properties.AddProperty("attempted_username", inputField.Get() ? inputField.Get()->text : std::string());
    Track("username_failed", properties);
    engine::Text* text = errorText.Get();
    if (!text) return;
    text->text = error;
    text->colour = errorColor;
    // Each display puts the hint back at its own time; only a backend refusal cancels those still running.
    const int generation = errorGeneration_;
    Invoke(errorSeconds, [this, generation] {
        if (generation != errorGeneration_) return;
        if (engine::Text* shown = errorText.Get()) {
            shown->text = originalErrorText_;
            shown->colour = originalTextColor_;
        }
    });
}

engine::Task<std::optional<std::string>> StoreUsername(std::string name) {
    using Outcome = BackendConnection::Outcome;
    // Starting from Unreachable makes a missing backend or a thrown exception end in the retry
    // text, not in the claim that the name is taken.
    Outcome change = Outcome::Unreachable;
    try {
        if (BackendSingleton* backend = BackendSingleton::Instance()) change = co_await backend->ChangeUsername(name);
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("The name change failed: ") + error.what());
    }
    if (change == Outcome::Refused) co_return CustomUsernameOverlay::RefusedText;
    if (change != Outcome::Done) co_return CustomUsernameOverlay::UnreachableText;
    // The nickname follows only after Done, so the room client is not given a name the backend
    // turned down. Without a room client the change still counts as a success.
    if (RealtimeService* rooms = RealtimeClient::Current()) rooms->SetNickname(name);
    co_return std::nullopt;
}

// The name is taken by value because the coroutine goes on after SetUsernamePressed has returned
// and its local string is gone.
engine::Task<> CustomUsernameOverlay::UpdatePlayerUsername(std::string name) {
    // A second press while a request is waiting ends here, so one overlay does not send two
    // changes at once. The flag drops as soon as the answer is in, whether it succeeded or not, so
    // the player can retry.
    if (setUsernamePressed_) co_return;
    setUsernamePressed_ = true;
    const std::optional<std::string> failure = co_await StoreUsername(name);
    setUsernamePressed_ = false;
    if (failure) {
        // Raised before DisplayError so that the new message's timer captures the new number. With
        // the count going from 0 to 1, timers still holding 0 return without touching the text,
        // and the refusal stays up for its full errorSeconds.
        ++errorGeneration_;
        DisplayError(*failure);
        co_return;
    }
    customUsernameSet = true;
    if (engine::TextInput* shown = usernameDisplay.Get()) shown->text = name;
    GetObject().SetActive(false);
    if (UsernameOverlay* prompt = usernameOverlay.Get()) prompt->RefreshUsername();
    // Analytics come last because a missing or uninitialised hub ends the coroutine here; the
    // stored name and the refreshed widgets must not depend on it.
    PlayerEvents* hub = PlayerEvents::Instance();
    if (!hub || !PlayerEvents::Initialized()) co_return;
    PlayerEventProperties properties;
    properties.AddProperty("username", name);
    hub->TrackPlayerEvent("username_changed", properties);
    hub->SetUsernameInAnalytics(name);
}

void CustomUsernameOverlay::ClosePressed() {
    Track("username_overlay_closed");
    GetObject().SetActive(false);
}

void UsernameDisplay::Start() {
    // Fetched before the early return below, since Update needs this text for the greeting even
    // when there are no flavour lines.
    textComponent_ = GetObject().GetComponent<engine::Text>();
    if (flavorTextChoices.empty()) return;
    const int count = static_cast<int>(flavorTextChoices.size());
    flavorTextChoice_ = flavorTextChoices[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, count))];
    if (engine::Text* line = flavorText.Get()) {
        line->markup = false;
        line->text = flavorTextChoice_;
    }
}

void UsernameDisplay::Update() {
    engine::Text* text = textComponent_.Get();
    const RealtimeService* rooms = RealtimeClient::Current();
    // Without a room client the text stays as it was; otherwise the nickname is read on each
    // update, so a change made by StoreUsername shows by itself.
    if (!text || !rooms) return;
    text->markup = false;
    text->text = Greeting(rooms->Nickname());
}

void InitializeWithDisplayName::OnEnable() {
    if (engine::TextInput* input = field.Get(); input && BackendSingleton::InstanceInitialized())
        input->SetText(BackendSingleton::Instance()->GetDisplayName());
}

void InitializeWithUsername::OnEnable() {
    if (engine::TextInput* input = field.Get(); input && BackendSingleton::InstanceInitialized())
        input->SetText(BackendSingleton::Instance()->GetUsername());
}

} // namespace client::UI
