#pragma once

#include "client/services/analytics/event_sink.h"
#include "platform/engine/scene/component.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace client {

/// The two-step rating prompt: the player picks a rating, may explain it in a comment, and closing the prompt
/// reports the rating (or that none was chosen) to analytics. Cancelling reports nothing.
class InAppUserFeedback : public engine::Component {
public:
    std::string commentText;
    std::string tellUsWhyText;
    engine::Object* step1 = nullptr;
    engine::Object* step2 = nullptr;
    std::int32_t lastRating = -1; ///< -1 while no rating was chosen.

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

private:
    void SetStep(const engine::Object* step);
    void LogRating();
};

} // namespace client
