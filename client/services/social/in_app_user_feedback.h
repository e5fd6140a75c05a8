#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"
#include "platform/engine/scene/handle.h"
#include "platform/engine/widgets/text.h"
#include "platform/engine/widgets/text_input.h"

#include <boost/describe.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace client {

/// The two-step rating prompt: the player picks a rating, may explain it in a comment, and closing the prompt
/// reports the rating (or that none was chosen) to analytics. Cancelling reports nothing.
class InAppUserFeedback : public engine::Component {
public:
    std::string commentText;
    std::string tellUsWhyText;
    engine::Handle<engine::Object> step1;
    engine::Handle<engine::Object> step2;
    std::int32_t lastRating = -1; ///< -1 while no rating was chosen.
    /// The field the comment is typed in, read when the rating is reported; none keeps `commentText`.
    engine::Handle<engine::TextInput> commentInput;
    /// Shows `tellUsWhyText`.
    engine::Handle<engine::Text> tellUsWhyLabel;
    BOOST_DESCRIBE_CLASS(InAppUserFeedback, (),
                         (step1, step2, commentInput, tellUsWhyLabel, StartFeedback, Close, Cancel), (), ())

    EventSink send = HubEventSink();
    /// The backend user id and username reported with a rating; default: the backend's, empty when not ready.
    std::function<std::string()> userId;
    std::function<std::string()> username;
    std::function<std::chrono::system_clock::time_point()> utcNow = [] { return std::chrono::system_clock::now(); };

    void StartFeedback();
    void SetRating(std::int32_t value);
    /// Reports the rating and destroys the prompt.
    void Close();
    /// Destroys the prompt without reporting.
    void Cancel();

protected:
    void Start() override;

private:
    void SetStep(const engine::Object* step);
    void LogRating();
    bool started_ = false;
};

/// One choice of the rating prompt's first step: picks `value` on the prompt above it.
class RatingButton : public engine::Component {
public:
    std::int32_t value = 5;
    BOOST_DESCRIBE_CLASS(RatingButton, (), (value, Press), (), ())

    void Press();
};

/// Asks for a rating once per profile: places a copy of `prompt` over the menus the first time the lobby shows
/// after the account has finished `matchesBeforeAsking` matches. The preference `AskedPreference` remembers it.
class RatingPromptTrigger : public engine::Component {
public:
    engine::Handle<engine::Object> prompt; ///< The prompt's template, kept hidden.
    engine::Handle<engine::Object> lobby;  ///< Asks only while this object is shown.
    std::int32_t matchesBeforeAsking = 3;
    BOOST_DESCRIBE_CLASS(RatingPromptTrigger, (), (prompt, lobby, matchesBeforeAsking, ShowPrompt), (), ())

    static constexpr const char* AskedPreference = "ratingPromptAsked";

    /// Places a fresh copy of the prompt and starts it; gives the copy's prompt, or null without a template.
    InAppUserFeedback* ShowPrompt();

protected:
    void Update() override;
};

} // namespace client
