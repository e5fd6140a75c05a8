/*
 * Runs the two-step rating prompt and decides when it appears. The trigger checks on each update
 * whether the lobby is shown and enough matches are played, marks the question as asked and then
 * copies the prompt template. On the copy, a rating button calls SetRating on the prompt above it,
 * which moves from the first step to the second. Close sends the rating, comment and player to
 * analytics before it destroys the object.
 */
#include "client/services/social/in_app_user_feedback.h"

#include "client/backend/backend_singleton.h"
#include "platform/engine/data/instantiate.h"
#include "platform/engine/platform/logger.h"
#include "platform/engine/platform/preferences.h"
#include "platform/engine/scene/object.h"
#include "platform/engine/world.h"

#include <array>
#include <ctime>

namespace client {

namespace {

// Takes a pointer to the getter so that the user id and the username share one readiness check;
// before the backend is ready both read as empty.
std::string FromBackend(std::string (BackendSingleton::*read)() const) {
    if (!BackendSingleton::InstanceInitialized()) return {};
    return (BackendSingleton::Instance()->*read)();
}

/// The date-time's default text form, "MM/dd/yyyy HH:mm:ss", in UTC.
std::string DateText(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::array<char, 32> text{};
    // The epoch, for example, gives "01/01/1970 00:00:00": 19 characters and a terminator, which
    // fit in the 32.
    std::strftime(text.data(), text.size(), "%m/%d/%Y %H:%M:%S", &utc);
    return text.data();
}

} // namespace

void InAppUserFeedback::Start() {
    // ShowPrompt starts its copy itself, so a prompt that is already started is left alone here;
    // starting it again would drop a rating chosen in the meantime.
    if (!started_) StartFeedback();
}

void InAppUserFeedback::StartFeedback() {
    started_ = true;
    SetStep(step1.Get());
    lastRating = -1;
    commentText.clear();
    if (commentInput) commentInput->SetText("");
}

void InAppUserFeedback::SetRating(std::int32_t value) {
    lastRating = value;
    SetStep(step2.Get());
}

void InAppUserFeedback::SetStep(const engine::Object* step) {
    // SetRating stores its value before it calls this, so choosing 4 ends the sentence with 4 by
    // the time the second step is shown.
    tellUsWhyText = "Tell us a bit more about why you chose " + std::to_string(lastRating);
    if (tellUsWhyLabel) tellUsWhyLabel->text = tellUsWhyText;
    if (step1) step1->SetActive(step == step1.Get());
    if (step2) step2->SetActive(step == step2.Get());
}

void InAppUserFeedback::Close() {
    // Must come before LogRating, which reports commentText and not the input field.
    if (commentInput) commentText = commentInput->text;
    LogRating();
    GetWorld().Destroy(GetObject());
}

void InAppUserFeedback::Cancel() {
    GetWorld().Destroy(GetObject());
}

void InAppUserFeedback::LogRating() {
    if (lastRating == -1) {
        engine::Logger::Info("Rating aborted.");
        send("user_rating_aborted", {});
        return;
    }
    PlayerEventProperties properties;
    properties.AddProperty("rating", lastRating);
    properties.AddProperty("user", userId ? userId() : FromBackend(&BackendSingleton::GetUID));
    properties.AddProperty("comment", commentText);
    properties.AddProperty("date", DateText(utcNow()));
    properties.AddProperty("username", username ? username() : FromBackend(&BackendSingleton::GetUsername));
    send("user_rating", properties);
    engine::Logger::Info("Rating logged.");
}

void RatingButton::Press() {
    if (auto* prompt = GetObject().GetComponentInParent<InAppUserFeedback>()) prompt->SetRating(value);
}

InAppUserFeedback* RatingPromptTrigger::ShowPrompt() {
    if (!prompt) return nullptr;
    engine::Object& copy = engine::Instantiate(*prompt, prompt->Parent());
    copy.SetActive(true);
    auto* feedback = copy.GetComponent<InAppUserFeedback>();
    if (feedback) feedback->StartFeedback();
    return feedback;
}

void RatingPromptTrigger::Update() {
    if (!lobby || !lobby->ActiveInHierarchy() || !BackendSingleton::InstanceInitialized()) return;
    engine::Preferences& prefs = GetWorld().Prefs();
    if (prefs.HasKey(AskedPreference)) return;
    // With the default of 3, two finished matches still wait and the third lets the prompt
    // through.
    if (BackendSingleton::Instance()->GetReadOnlyPlayerData().matchesPlayed < matchesBeforeAsking) return;
    // The mark is set before the prompt is shown and stays set if Save throws, so this run does
    // not ask again; after a failed save a later run may.
    prefs.SetInt(AskedPreference, 1);
    try {
        prefs.Save();
    } catch (const std::exception& error) {
        engine::Logger::Warn(std::string("The rating prompt could not be remembered: ") + error.what());
    }
    ShowPrompt();
}

} // namespace client
